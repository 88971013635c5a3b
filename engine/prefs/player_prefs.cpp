// PlayerPrefs on SQLite: one table, prepared statements, WAL, and recovery from damaged files.
#include "engine/prefs/player_prefs.h"

#include <sqlite3.h>

#include <bit>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <memory>
#include <mutex>
#include <system_error>
#include <vector>

#include "engine/core/log.h"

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

struct Store {
    sqlite3* db = nullptr;
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* put = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* removeAll = nullptr;
    std::string path;  // "" for the in-memory store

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

struct State {
    std::mutex mutex;
    std::unique_ptr<Store> store;
    std::string defaultFolder;
    bool failing = false;  // a runtime error was logged; stay quiet until a call succeeds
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

OpenResult OpenStore(const std::string& path) {
    auto store = std::make_unique<Store>();
    const bool inMemory = path.empty();
    store->path = path;
    int rc = sqlite3_open_v2(inMemory ? ":memory:" : path.c_str(), &store->db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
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

// Opens the store in folder, recovering from damage; falls back to memory. Caller holds the lock.
bool OpenLocked(State& state, const std::string& folder) {
    state.store.reset();
    state.failing = false;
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

// Steps a bound statement that returns no rows and resets it; logs the first of a run of errors.
void Finish(State& state, sqlite3_stmt* stmt, const char* doing, const std::string& key) {
    const int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    if (rc == SQLITE_DONE) {
        state.failing = false;
        return;
    }
    if (!state.failing) {
        Log::Error(SOURCE, std::string("cannot ") + doing + " '" + key + "' in " +
                               Where(*state.store) + ": " + sqlite3_errstr(rc));
    }
    state.failing = true;
}

void Put(Kind kind, const std::string& key, auto bindValue) {
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    Store* store = Current(state);
    if (!store) return;
    BindKey(store->put, key);
    sqlite3_bind_int(store->put, 2, static_cast<int>(kind));
    bindValue(store->put, 3);  // stepped before Put returns, so the value need not be copied
    Finish(state, store->put, "save", key);
}

// Looks key up and hands its value column to read when it holds kind; else returns fallback.
template <typename T, typename Read>
T Get(Kind kind, const std::string& key, T fallback, Read read) {
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    Store* store = Current(state);
    if (!store) return fallback;
    sqlite3_stmt* get = store->get;
    BindKey(get, key);
    const int rc = sqlite3_step(get);
    T value = fallback;
    if (rc == SQLITE_ROW && sqlite3_column_int(get, 0) == static_cast<int>(kind)) value = read(get);
    sqlite3_reset(get);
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
    state.store.reset();
}

bool PlayerPrefs::IsOpen() {
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    return state.store != nullptr;
}

bool PlayerPrefs::IsPersistent() {
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    return state.store && !state.store->path.empty();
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
    return Get<int>(Kind::Int, key, defaultValue,
                    [](sqlite3_stmt* s) { return sqlite3_column_int(s, 1); });
}

void PlayerPrefs::SetInt(const std::string& key, int value) {
    Put(Kind::Int, key, [value](sqlite3_stmt* s, int i) { sqlite3_bind_int(s, i, value); });
}

void PlayerPrefs::SetInts(const std::vector<std::pair<std::string, int>>& values) {
    if (values.empty()) return;
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    Store* store = Current(state);
    if (!store) return;
    if (sqlite3_exec(store->db, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr) != SQLITE_OK) {
        Log::Error(SOURCE, "cannot begin a transaction in " + Where(*store));
        return;
    }
    for (const auto& [key, value] : values) {
        BindKey(store->put, key);
        sqlite3_bind_int(store->put, 2, static_cast<int>(Kind::Int));
        sqlite3_bind_int(store->put, 3, value);
        const int rc = sqlite3_step(store->put);
        sqlite3_reset(store->put);
        if (rc != SQLITE_DONE) {
            Log::Error(SOURCE, "cannot save '" + key + "' in " + Where(*store) + ": " +
                                   sqlite3_errstr(rc) + "; nothing of the group was stored");
            sqlite3_exec(store->db, "ROLLBACK;", nullptr, nullptr, nullptr);
            return;
        }
    }
    if (sqlite3_exec(store->db, "COMMIT;", nullptr, nullptr, nullptr) != SQLITE_OK) {
        Log::Error(SOURCE, "cannot commit a group of values in " + Where(*store));
        sqlite3_exec(store->db, "ROLLBACK;", nullptr, nullptr, nullptr);
    }
}

// Floats go in as their bits: SQLite turns a NaN into NULL, and bits keep -0 and payloads too.
float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
    return Get<float>(Kind::Float, key, defaultValue, [](sqlite3_stmt* s) {
        return std::bit_cast<float>(static_cast<std::uint32_t>(sqlite3_column_int64(s, 1)));
    });
}

void PlayerPrefs::SetFloat(const std::string& key, float value) {
    const auto bits = static_cast<sqlite3_int64>(std::bit_cast<std::uint32_t>(value));
    Put(Kind::Float, key, [bits](sqlite3_stmt* s, int i) { sqlite3_bind_int64(s, i, bits); });
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    return Get<std::string>(Kind::String, key, defaultValue, [](sqlite3_stmt* s) {
        const auto* text = static_cast<const char*>(sqlite3_column_blob(s, 1));
        return std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(s, 1)));
    });
}

void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    Put(Kind::String, key, [&value](sqlite3_stmt* s, int i) {
        sqlite3_bind_text(s, i, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
    });
}

bool PlayerPrefs::HasKey(const std::string& key) {
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    Store* store = Current(state);
    if (!store) return false;
    BindKey(store->get, key);
    const bool found = sqlite3_step(store->get) == SQLITE_ROW;
    sqlite3_reset(store->get);
    return found;
}

void PlayerPrefs::DeleteKey(const std::string& key) {
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    Store* store = Current(state);
    if (!store) return;
    BindKey(store->remove, key);
    Finish(state, store->remove, "delete", key);
}

void PlayerPrefs::DeleteAll() {
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    Store* store = Current(state);
    if (store) Finish(state, store->removeAll, "delete", "every key");
}

void PlayerPrefs::Save() {
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    Store* store = Current(state);
    if (!store || store->path.empty()) return;
    // TRUNCATE also empties the log file, so it does not keep the size of its busiest moment.
    const int rc =
        sqlite3_wal_checkpoint_v2(store->db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        Log::Error(SOURCE, "cannot checkpoint '" + store->path + "': " + sqlite3_errmsg(store->db));
    }
}

}  // namespace engine
