// PlayerPrefs on SQLite: one table, prepared statements, WAL, and recovery from damaged files.
#include "engine/prefs/player_prefs.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/core/log.h"
#include "engine/prefs/sqlite_memory.h"

namespace engine {

namespace {

constexpr const char* SOURCE = "PlayerPrefs";
constexpr const char* FILE_NAME = "prefs.sqlite3";
constexpr int SCHEMA_VERSION = 1;
constexpr int BUSY_TIMEOUT_MS = 1000;

// Stored in the type column; the numbers are on disk, so never renumber them.
enum class Kind : int { Int = 0, Float = 1, String = 2 };

// What went wrong with an open: Damaged files are moved aside, Unusable ones are left alone.
enum class Failure { None, Damaged, Unusable };

// SQLite takes its allocator only before it first initializes: set it up as the program starts.
[[maybe_unused]] const bool sqliteMemoryInstalled = sqlite_memory::Install();

struct Store {
    sqlite3* db = nullptr;
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* put = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* removeAll = nullptr;
    std::string path;       // "" for the in-memory store
    bool readOnly = false;  // the file reads but takes no writes (opened so on a full disk)

    ~Store() {
        for (sqlite3_stmt* s : {get, put, remove, removeAll}) sqlite3_finalize(s);
        sqlite3_close(db);
    }
};

struct OpenResult {
    std::unique_ptr<Store> store;
    Failure failure = Failure::None;
    std::string reason;
};

// One change to write: a value, or a deletion. Text is borrowed from the caller.
struct Change {
    bool deleted = false;
    Kind kind = Kind::Int;
    sqlite3_int64 number = 0;  // ints, and floats as their bits
    std::string_view text;
};

// A change the file did not take, kept with its own copy of the text.
struct Pending {
    bool deleted = false;
    Kind kind = Kind::Int;
    sqlite3_int64 number = 0;
    std::string text;
    Change AsChange() const { return {deleted, kind, number, text}; }
};

struct State {
    std::mutex mutex;
    std::unique_ptr<Store> store;
    std::string defaultFolder;
    bool failing = false;  // a read error was logged; stay quiet until a call succeeds
    // Changes waiting for the file to take writes again, newest per key; they win over the file.
    std::map<std::string, Pending> unsaved;
    bool unsavedDeleteAll = false;  // every key in the file counts as deleted
    bool saidNotSaving = false;     // the player has been told once in this spell of failures
    int journalFd = -1;             // the commit journal (SetJournal), -1 when off
    long long journalSeq = 0;
    // An open group (BeginGroup): its depth, whether its SQLite transaction is open, its journal
    // seq and its changes so far (kept to be remembered if the transaction fails).
    int groupDepth = 0;
    bool groupOpen = false;
    long long groupSeq = 0;
    struct GroupChange {
        std::string key;
        Pending change;
        bool all = false;
    };
    std::vector<GroupChange> groupChanges;
    bool Unsaved() const { return unsavedDeleteAll || !unsaved.empty(); }
};

State& GetState() {
    static State state;
    return state;
}

Failure Classify(int rc) {
    switch (rc & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_FORMAT:
            return Failure::Damaged;
        default:
            return Failure::Unusable;
    }
}

OpenResult Fail(Failure failure, std::string reason) {
    OpenResult result;
    result.failure = failure;
    result.reason = std::move(reason);
    return result;
}

OpenResult FailFromSqlite(sqlite3* db, int rc, const std::string& doing) {
    return Fail(Classify(rc), doing + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)));
}

// Runs sql and collects the first column of every row as text.
int Query(sqlite3* db, const char* sql, std::vector<std::string>& rows) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    while (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(stmt, 0);
        rows.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
        rc = SQLITE_OK;
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Returns "" when the existing tables suit us (or there are none yet), else what is wrong.
std::string CheckSchema(sqlite3* db, int& rc, bool& empty) {
    std::vector<std::string> objects;
    rc = Query(db, "SELECT name FROM sqlite_schema", objects);
    empty = objects.empty();
    if (rc != SQLITE_OK || empty) return "";
    std::vector<std::string> columns;
    rc = Query(db, "SELECT name FROM pragma_table_info('prefs')", columns);
    if (rc != SQLITE_OK) return "";
    if (columns.empty()) return "wrong schema: no prefs table";
    if (columns != std::vector<std::string>{"key", "type", "value"}) {
        std::string found;
        for (const auto& c : columns) found += (found.empty() ? "" : ", ") + c;
        return "wrong schema: prefs table has columns (" + found + ")";
    }
    return "";
}

// readOnly opens an existing file for reading only; immutable also skips the -shm file, for a
// disk too full to create one.
OpenResult OpenStore(const std::string& path, bool readOnly = false, bool immutable = false) {
    sqlite_memory::Install();
    auto store = std::make_unique<Store>();
    const bool inMemory = path.empty();
    store->path = path;
    store->readOnly = readOnly;
    const std::string name = inMemory    ? ":memory:"
                             : immutable ? "file:" + path + "?immutable=1"
                                         : path;
    const int flags = readOnly ? SQLITE_OPEN_READONLY | (immutable ? SQLITE_OPEN_URI : 0)
                               : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    int rc = sqlite3_open_v2(name.c_str(), &store->db, flags, nullptr);
    if (rc != SQLITE_OK) return FailFromSqlite(store->db, rc, "cannot open");
    sqlite3* db = store->db;
    sqlite3_busy_timeout(db, BUSY_TIMEOUT_MS);
    // Until the file passes its checks, closing must not checkpoint into it or delete its -wal:
    // a damaged file is moved aside with its log intact.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    // Check before switching to WAL, so a damaged file is not written to before it is moved.
    std::vector<std::string> check;
    rc = Query(db, "PRAGMA quick_check", check);
    if (rc != SQLITE_OK) return FailFromSqlite(db, rc, "cannot read");
    if (check.empty() || check[0] != "ok") {
        return Fail(Failure::Damaged, "integrity check failed: " +
                                          (check.empty() ? std::string("no result") : check[0]));
    }
    bool empty = false;
    std::string schemaProblem = CheckSchema(db, rc, empty);
    if (rc != SQLITE_OK) return FailFromSqlite(db, rc, "cannot read the schema");
    if (!schemaProblem.empty()) return Fail(Failure::Damaged, schemaProblem);

    if (readOnly) {
        if (empty) return Fail(Failure::Unusable, "the file holds no preferences yet");
        rc = sqlite3_prepare_v3(db, "SELECT type, value FROM prefs WHERE key = ?1", -1,
                                SQLITE_PREPARE_PERSISTENT, &store->get, nullptr);
        if (rc != SQLITE_OK) return FailFromSqlite(db, rc, "cannot prepare statements");
        OpenResult result;
        result.store = std::move(store);
        return result;
    }
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

    // WAL with synchronous=NORMAL: a commit is in the log file (the OS holds it) before the call
    // returns, so killing the process loses nothing; only a power cut may drop the last few
    // commits, never corrupt the file. FULL would add an fsync to every Set, milliseconds each.
    // Save checkpoints, which syncs, for callers that want the power-cut guarantee as well.
    std::vector<std::string> mode;
    rc = Query(db, "PRAGMA journal_mode=WAL", mode);
    if (rc != SQLITE_OK) return FailFromSqlite(db, rc, "cannot switch to write-ahead logging");
    if (!inMemory && (mode.empty() || mode[0] != "wal")) {
        return Fail(Failure::Unusable, "write-ahead logging is not available here");
    }
    rc = sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return FailFromSqlite(db, rc, "cannot set synchronous mode");
    if (empty) {
        const std::string create =
            "BEGIN;"
            "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)"
            " WITHOUT ROWID;"
            "PRAGMA user_version=" +
            std::to_string(SCHEMA_VERSION) + ";COMMIT;";
        rc = sqlite3_exec(db, create.c_str(), nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return FailFromSqlite(db, rc, "cannot create the prefs table");
    }

    struct Prepared {
        sqlite3_stmt** stmt;
        const char* sql;
    };
    const Prepared statements[] = {
        {&store->get, "SELECT type, value FROM prefs WHERE key = ?1"},
        {&store->put, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)"},
        {&store->remove, "DELETE FROM prefs WHERE key = ?1"},
        {&store->removeAll, "DELETE FROM prefs"},
    };
    for (const auto& p : statements) {
        // PERSISTENT: these live as long as the store and are reused for every call.
        rc = sqlite3_prepare_v3(db, p.sql, -1, SQLITE_PREPARE_PERSISTENT, p.stmt, nullptr);
        if (rc != SQLITE_OK) return FailFromSqlite(db, rc, "cannot prepare statements");
    }
    OpenResult result;
    result.store = std::move(store);
    return result;
}

std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%dT%H%M%SZ", &utc);
    return buffer;
}

// Renames the file and its -wal/-shm companions so SQLite still pairs them under the new name.
// Returns the new name, or "" with error set.
std::string MoveAside(const std::string& path, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::string target = path + ".damaged-" + UtcStamp();
    for (int n = 2; fs::exists(target, ec) || fs::exists(target + "-wal", ec); ++n) {
        target = path + ".damaged-" + UtcStamp() + "-" + std::to_string(n);
    }
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const std::string from = path + suffix;
        if (*suffix && !fs::exists(from, ec)) continue;
        fs::rename(from, target + suffix, ec);
        if (ec) {
            error = "cannot rename '" + from + "': " + ec.message();
            return "";
        }
    }
    return target;
}

std::unique_ptr<Store> OpenMemory() {
    OpenResult memory = OpenStore("");
    if (!memory.store) Log::Error(SOURCE, "cannot create the in-memory store: " + memory.reason);
    return std::move(memory.store);
}

// ---- the commit journal ----

void AppendJsonString(std::string& out, std::string_view text) {
    out += '"';
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", u);
            out += buf;
        } else {
            out += c;
        }
    }
    out += '"';
}

// One line in one write, so a killed process never leaves half of a line followed by another.
void JournalLine(State& state, std::string line) {
    if (state.journalFd < 0) return;
    line += '\n';
    const char* p = line.data();
    size_t left = line.size();
    while (left > 0) {
        const ssize_t n = ::write(state.journalFd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;  // a diagnostic: the game goes on without it
        p += n;
        left -= static_cast<size_t>(n);
    }
}

std::string JournalHead(long long seq, const char* op) {
    return "{\"seq\": " + std::to_string(seq) + ", \"op\": \"" + op + "\"";
}

// Starts a transaction's lines; its seq, or 0 when not journalling.
long long JournalBegin(State& state) {
    return state.journalFd < 0 ? 0 : ++state.journalSeq;
}

void JournalChange(State& state, long long seq, const std::string& key, const Change& change,
                   bool all) {
    if (!seq) return;
    if (all) return JournalLine(state, JournalHead(seq, "delete_all") + "}");
    std::string line = JournalHead(seq, change.deleted ? "delete" : "set") + ", \"key\": ";
    AppendJsonString(line, key);
    if (!change.deleted) {
        line += ", \"type\": " + std::to_string(static_cast<int>(change.kind)) + ", \"value\": ";
        if (change.kind == Kind::String)
            AppendJsonString(line, change.text);
        else
            line += std::to_string(change.number);
    }
    JournalLine(state, line + "}");
}

void JournalOutcome(State& state, long long seq, bool committed) {
    if (seq) JournalLine(state, JournalHead(seq, committed ? "commit" : "kept") + "}");
}

bool Flush(State& state);
std::string Where(const Store& store);

// Closes the store, giving waiting changes one last try. Caller holds the lock.
bool EndGroupLocked(State& state);

void CloseLocked(State& state) {
    if (state.groupDepth > 0) {
        state.groupDepth = 1;
        EndGroupLocked(state);
    }
    if (state.store && state.Unsaved() && !Flush(state))
        Log::Error(SOURCE, "closing " + Where(*state.store) + " with " +
                               std::to_string(state.unsaved.size() + state.unsavedDeleteAll) +
                               " change(s) it never took; they are lost");
    state.store.reset();
    state.failing = false;
    state.unsaved.clear();
    state.unsavedDeleteAll = false;
    state.saidNotSaving = false;
}

// Opens the store in folder, recovering from damage; falls back to memory. Caller holds the lock.
bool OpenLocked(State& state, const std::string& folder) {
    CloseLocked(state);
    const std::string path = (std::filesystem::path(folder) / FILE_NAME).string();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    OpenResult result =
        ec ? Fail(Failure::Unusable, "cannot create folder '" + folder + "': " + ec.message())
           : OpenStore(path);
    if (result.failure == Failure::Damaged) {
        result.store.reset();
        std::string moveError;
        const std::string movedTo = MoveAside(path, moveError);
        if (movedTo.empty()) {
            result.reason += "; it could not be moved aside (" + moveError + ")";
        } else {
            OpenResult fresh = OpenStore(path);
            if (fresh.store) {
                Log::Error(SOURCE, "preferences file '" + path + "' is damaged (" + result.reason +
                                       "); moved it to '" + movedTo +
                                       "' and started a fresh store");
                state.store = std::move(fresh.store);
                return true;
            }
            result.reason += "; moved it to '" + movedTo + "' but a fresh store failed too (" +
                             fresh.reason + ")";
        }
    }
    if (result.store) {
        state.store = std::move(result.store);
        return true;
    }
    // A file that reads but takes no writes (a full disk) still holds the player's progress:
    // open it read only rather than start from nothing.
    if (result.failure == Failure::Unusable && std::filesystem::is_regular_file(path, ec)) {
        OpenResult readable = OpenStore(path, true);
        if (!readable.store) readable = OpenStore(path, true, true);
        if (readable.store) {
            Log::Error(SOURCE, "progress is not being saved: preferences file '" + path +
                                   "' cannot be written (" + result.reason +
                                   "); opened it read only, changes are kept for this session "
                                   "and saving is retried");
            state.store = std::move(readable.store);
            state.saidNotSaving = true;
            return true;
        }
    }
    Log::Error(SOURCE, "cannot use preferences file '" + path + "': " + result.reason +
                           "; keeping preferences in memory, they will not be saved");
    state.store = OpenMemory();
    return false;
}

// The open store, opening lazily when nothing is open. Null only if even memory failed.
Store* Current(State& state) {
    if (!state.store) {
        if (!state.defaultFolder.empty()) {
            OpenLocked(state, state.defaultFolder);
        } else {
            Log::Warning(
                SOURCE, "no data folder set; preferences are kept in memory and will not be saved");
            state.store = OpenMemory();
        }
    }
    return state.store.get();
}

// Names the store in log lines.
std::string Where(const Store& store) {
    return store.path.empty() ? std::string("the in-memory store") : "'" + store.path + "'";
}

// Binds key as parameter 1. The caller's string outlives the step, so SQLite need not copy it.
void BindKey(sqlite3_stmt* stmt, const std::string& key) {
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
}

// Steps a bound statement that returns no rows and resets it; the SQLite result code.
int Step(sqlite3_stmt* stmt) {
    const int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    return rc;
}

int Apply(Store& store, const std::string& key, const Change& change) {
    if (change.deleted) {
        BindKey(store.remove, key);
        return Step(store.remove);
    }
    BindKey(store.put, key);
    sqlite3_bind_int(store.put, 2, static_cast<int>(change.kind));
    if (change.kind == Kind::String)
        sqlite3_bind_text(store.put, 3, change.text.data(), static_cast<int>(change.text.size()),
                          SQLITE_STATIC);
    else
        sqlite3_bind_int64(store.put, 3, change.number);
    return Step(store.put);
}

// Writes every waiting change in one transaction, reopening a read-only file for writing first.
// True when nothing waits any more.
bool Flush(State& state) {
    if (!state.Unsaved()) return true;
    if (state.store->readOnly) {
        OpenResult writable = OpenStore(state.store->path);
        if (!writable.store) return false;
        state.store = std::move(writable.store);
    }
    Store& store = *state.store;
    sqlite3* db = store.db;
    const long long seq = JournalBegin(state);
    if (state.unsavedDeleteAll) JournalChange(state, seq, "", Change{true, Kind::Int, 0, {}}, true);
    for (const auto& [key, pending] : state.unsaved)
        JournalChange(state, seq, key, pending.AsChange(), false);
    int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK && state.unsavedDeleteAll) rc = Step(store.removeAll);
    if (rc == SQLITE_OK || rc == SQLITE_DONE) {
        rc = SQLITE_DONE;
        for (auto it = state.unsaved.begin(); rc == SQLITE_DONE && it != state.unsaved.end(); ++it)
            rc = Apply(store, it->first, it->second.AsChange());
    }
    if (rc == SQLITE_DONE) rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        JournalOutcome(state, seq, false);
        return false;
    }
    JournalOutcome(state, seq, true);
    state.unsaved.clear();
    state.unsavedDeleteAll = false;
    state.saidNotSaving = false;
    Log::Info(SOURCE, "preferences are saved again in " + Where(store));
    return true;
}

// Keeps a change the file did not take, saying so once per spell of failures.
void Remember(State& state, const std::string& key, const Change& change, bool all, int rc) {
    if (!state.saidNotSaving) {
        state.saidNotSaving = true;
        Log::Error(SOURCE,
                   "progress is not being saved: cannot write '" + key + "' in " +
                       Where(*state.store) + ": " +
                       (rc == SQLITE_READONLY ? "the file is read only" : sqlite3_errstr(rc)) +
                       "; changes are kept for this session and saving is retried");
    }
    if (all) {
        state.unsaved.clear();
        state.unsavedDeleteAll = true;
        return;
    }
    state.unsaved[key] = {change.deleted, change.kind, change.number, std::string(change.text)};
}

// One change (all: delete every key): straight to the file when nothing waits, else after what
// waits.
// Keeps the changes of a group whose transaction failed or never opened, for the flush at its end.
void RememberGroup(State& state, int rc) {
    for (const auto& g : state.groupChanges)
        Remember(state, g.key.empty() ? "every key" : g.key, g.change.AsChange(), g.all, rc);
    state.groupChanges.clear();
}

// A change inside an open group: into its transaction, committed at the group's end.
bool WriteInGroup(State& state, Store& store, const std::string& key, const Change& change,
                  bool all) {
    JournalChange(state, state.groupSeq, key, change, all);
    state.groupChanges.push_back(
        {all ? std::string() : key,
         {change.deleted, change.kind, change.number, std::string(change.text)},
         all});
    if (!state.groupOpen) {
        RememberGroup(state, SQLITE_READONLY);
        return false;
    }
    const int rc = all ? Step(store.removeAll) : Apply(store, key, change);
    if (rc == SQLITE_DONE) return true;
    // The transaction is lost with what it held: the group goes on in memory.
    if (!sqlite3_get_autocommit(store.db))
        sqlite3_exec(store.db, "ROLLBACK", nullptr, nullptr, nullptr);
    state.groupOpen = false;
    RememberGroup(state, rc);
    return false;
}

bool EndGroupLocked(State& state) {
    if (state.groupDepth == 0 || --state.groupDepth > 0) return true;
    Store* store = state.store.get();
    bool committed = false;
    if (state.groupOpen && store) {
        int rc = sqlite3_exec(store->db, "COMMIT", nullptr, nullptr, nullptr);
        committed = rc == SQLITE_OK;
        if (!committed) {
            if (!sqlite3_get_autocommit(store->db))
                sqlite3_exec(store->db, "ROLLBACK", nullptr, nullptr, nullptr);
            RememberGroup(state, rc);
        }
    }
    state.groupOpen = false;
    state.groupChanges.clear();
    JournalOutcome(state, state.groupSeq, committed);
    if (committed || !store) return committed;
    return Flush(state);
}

bool Write(const std::string& key, const Change& change, bool all = false) {
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    Store* store = Current(state);
    if (!store) return false;
    if (state.groupDepth > 0) return WriteInGroup(state, *store, key, change, all);
    int rc = SQLITE_DONE;
    const long long seq = JournalBegin(state);
    JournalChange(state, seq, key, change, all);
    if (!state.Unsaved() && !store->readOnly) {
        rc = all ? Step(store->removeAll) : Apply(*store, key, change);
        if (rc == SQLITE_DONE) {
            JournalOutcome(state, seq, true);
            return true;
        }
    } else {
        rc = SQLITE_READONLY;
    }
    // Kept for now; the flush below journals its own transaction of everything waiting.
    JournalOutcome(state, seq, false);
    Remember(state, key, change, all, rc);
    return Flush(state);
}

Change Value(Kind kind, sqlite3_int64 number, std::string_view text = {}) {
    return {false, kind, number, text};
}

Change Deletion() {
    return {true, Kind::Int, 0, {}};
}

// The waiting change for key, or null when the file has the last word.
const Pending* Waiting(const State& state, const std::string& key) {
    auto it = state.unsaved.find(key);
    if (it != state.unsaved.end()) return &it->second;
    static const Pending deleted{true, Kind::Int, 0, {}};
    return state.unsavedDeleteAll ? &deleted : nullptr;
}

// Looks key up and hands its value column to read when it holds kind; else returns fallback.
// Waiting changes answer first (readPending), the file after them (read).
template <typename T, typename Read, typename ReadPending>
T Get(Kind kind, const std::string& key, T fallback, Read read, ReadPending readPending) {
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    Store* store = Current(state);
    if (!store) return fallback;
    if (const Pending* w = Waiting(state, key)) {
        if (w->deleted || w->kind != kind) return fallback;
        return readPending(*w);
    }
    sqlite3_stmt* get = store->get;
    BindKey(get, key);
    const int rc = sqlite3_step(get);
    T value = fallback;
    if (rc == SQLITE_ROW && sqlite3_column_int(get, 0) == static_cast<int>(kind)) value = read(get);
    sqlite3_reset(get);
    if (rc == SQLITE_ROW || rc == SQLITE_DONE) state.failing = false;
    if (rc != SQLITE_ROW && rc != SQLITE_DONE && !state.failing) {
        Log::Error(SOURCE,
                   "cannot read '" + key + "' from " + Where(*store) + ": " + sqlite3_errstr(rc));
        state.failing = true;
    }
    return value;
}

}  // namespace

bool PlayerPrefs::Open(const std::string& folder) {
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    return OpenLocked(state, folder);
}

void PlayerPrefs::Close() {
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    CloseLocked(state);
}

bool PlayerPrefs::IsOpen() {
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    return state.store != nullptr;
}

bool PlayerPrefs::IsPersistent() {
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    return state.store && !state.store->path.empty() && !state.store->readOnly && !state.Unsaved();
}

std::string PlayerPrefs::Path() {
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    return state.store ? state.store->path : "";
}

void PlayerPrefs::SetDefaultFolder(const std::string& folder) {
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    state.defaultFolder = folder;
}

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
    return Get<int>(
        Kind::Int, key, defaultValue, [](sqlite3_stmt* s) { return sqlite3_column_int(s, 1); },
        [](const Pending& p) { return static_cast<int>(p.number); });
}

bool PlayerPrefs::SetInt(const std::string& key, int value) {
    return Write(key, Value(Kind::Int, value));
}

bool PlayerPrefs::SetInts(const std::vector<std::pair<std::string, int>>& values) {
    if (values.empty()) return true;
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    Store* store = Current(state);
    if (!store) return false;
    if (state.groupDepth > 0) {  // inside a group: part of its transaction
        bool all = true;
        for (const auto& [key, value] : values)
            all = WriteInGroup(state, *store, key, Value(Kind::Int, value), false) && all;
        return all;
    }
    const long long seq = JournalBegin(state);
    for (const auto& [key, value] : values)
        JournalChange(state, seq, key, Value(Kind::Int, value), false);
    int rc = SQLITE_READONLY;
    if (!state.Unsaved() && !store->readOnly) {
        sqlite3* db = store->db;
        rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) {
            rc = SQLITE_DONE;
            for (size_t i = 0; rc == SQLITE_DONE && i < values.size(); ++i)
                rc = Apply(*store, values[i].first, Value(Kind::Int, values[i].second));
        }
        if (rc == SQLITE_DONE) rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) {
            JournalOutcome(state, seq, true);
            return true;
        }
        if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    // Kept together: the flush writes everything waiting in one transaction.
    JournalOutcome(state, seq, false);
    for (const auto& [key, value] : values)
        Remember(state, key, Value(Kind::Int, value), false, rc);
    return Flush(state);
}

// Floats go in as their bits: SQLite turns a NaN into NULL, and bits keep -0 and payloads too.
float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
    auto fromBits = [](sqlite3_int64 bits) {
        return std::bit_cast<float>(static_cast<std::uint32_t>(bits));
    };
    return Get<float>(
        Kind::Float, key, defaultValue,
        [&](sqlite3_stmt* s) { return fromBits(sqlite3_column_int64(s, 1)); },
        [&](const Pending& p) { return fromBits(p.number); });
}

bool PlayerPrefs::SetFloat(const std::string& key, float value) {
    return Write(key, Value(Kind::Float, std::bit_cast<std::uint32_t>(value)));
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    return Get<std::string>(
        Kind::String, key, defaultValue,
        [](sqlite3_stmt* s) {
            const auto* text = static_cast<const char*>(sqlite3_column_blob(s, 1));
            return std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(s, 1)));
        },
        [](const Pending& p) { return p.text; });
}

bool PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    return Write(key, Value(Kind::String, 0, value));
}

bool PlayerPrefs::HasKey(const std::string& key) {
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    Store* store = Current(state);
    if (!store) return false;
    if (const Pending* w = Waiting(state, key)) return !w->deleted;
    BindKey(store->get, key);
    const bool found = sqlite3_step(store->get) == SQLITE_ROW;
    sqlite3_reset(store->get);
    return found;
}

bool PlayerPrefs::DeleteKey(const std::string& key) {
    return Write(key, Deletion());
}

bool PlayerPrefs::DeleteAll() {
    return Write("every key", Deletion(), true);
}

bool PlayerPrefs::Save() {
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    Store* store = Current(state);
    if (!store) return false;
    if (!Flush(state)) return false;
    store = state.store.get();
    if (store->path.empty()) return true;
    // TRUNCATE also empties the log file, so it does not keep the size of its busiest moment.
    const int rc =
        sqlite3_wal_checkpoint_v2(store->db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        Log::Error(SOURCE, "cannot checkpoint '" + store->path + "': " + sqlite3_errmsg(store->db));
        return false;
    }
    return true;
}

bool PlayerPrefs::SetJournal(const std::string& path, std::string& error) {
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    if (state.journalFd >= 0) ::close(state.journalFd);
    state.journalFd = -1;
    if (path.empty()) return true;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot open the preferences journal '" + path + "': " + std::strerror(errno);
        return false;
    }
    state.journalFd = fd;
    state.journalSeq = 0;  // each journal counts from 1
    return true;
}

void PlayerPrefs::BeginGroup() {
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    if (state.groupDepth++ > 0) return;
    Store* store = Current(state);
    state.groupSeq = JournalBegin(state);
    state.groupChanges.clear();
    state.groupOpen =
        store && !state.Unsaved() && !store->readOnly &&
        sqlite3_exec(store->db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool PlayerPrefs::EndGroup() {
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    return EndGroupLocked(state);
}

}  // namespace engine
