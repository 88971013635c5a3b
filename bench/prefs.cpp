// Preference writes per second against bare SQLite inserts with the same file settings.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "temp_folder.h"
#include "engine/core/log.h"
#include "engine/prefs/player_prefs.h"

namespace {

using engine::PlayerPrefs;
// Measures small integer writes to a settings store three ways: through PlayerPrefs alone, through
// a bare SQLite statement alone, and through both in alternating chunks within one run. A running
// counter picks the key and is also the value, so a key that comes round again gets a new number.
// Stores are opened and keys built before the timed loops. The main function silences the engine
// log before any benchmark runs.
constexpr int KEY_COUNT = 1000;  // writes rotate over this many distinct keys
constexpr int CHUNK = 256;       // writes per side per round in the interleaved comparison

const std::vector<std::string>& Keys() {
    // Built once, on the first call, and kept for the life of the process, so references to the
    // keys stay valid across benchmarks.
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> k;
        for (int i = 0; i < KEY_COUNT; ++i) k.push_back("settings.key." + std::to_string(i));
        return k;
    }();
    return keys;
}

using bench_support::TempFolder;

// The baseline: one prepared INSERT OR REPLACE, autocommit, the pragmas PlayerPrefs uses.
struct RawStore {
    explicit RawStore(const std::string& folder) {
        const std::string file = folder + "/raw.sqlite3";
        if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) std::abort();
        // The table is created without IF NOT EXISTS, so the folder must not already hold a
        // raw.sqlite3 with a kv table, or the constructor aborts.
        const char* setup =
            "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
            "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;";
        if (sqlite3_exec(db, setup, nullptr, nullptr, nullptr) != SQLITE_OK) std::abort();
        // Preparing compiles against the schema, so the table has to exist by now.
        if (sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO kv(key, value) VALUES(?1, ?2)", -1,
                               &insert, nullptr) != SQLITE_OK) {
            std::abort();
        }
    }
    ~RawStore() {
        // The statement goes first: sqlite3_close refuses with SQLITE_BUSY while a prepared
        // statement is still open, and the connection would leak.
        sqlite3_finalize(insert);
        sqlite3_close(db);
    }
    void Put(const std::string& key, int value) {
        // SQLITE_STATIC makes SQLite keep the pointer instead of copying the text, so the key must
        // stay alive and unchanged until the step below has run.
        sqlite3_bind_text(insert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(insert, 2, value);
        if (sqlite3_step(insert) != SQLITE_DONE) std::abort();
        // A stepped statement rejects new bindings until it is reset, so without this the next Put
        // could not bind its key.
        sqlite3_reset(insert);
    }
    sqlite3* db = nullptr;
    sqlite3_stmt* insert = nullptr;
};

void BM_PlayerPrefsSetInt(benchmark::State& state) {
    TempFolder folder;
    if (!PlayerPrefs::Open(folder.path)) std::abort();
    const auto& keys = Keys();
    int i = 0;
    for (auto _ : state) {
        // The first 1000 writes insert rows and later ones replace them: i = 2345 stores 2345
        // under settings.key.345.
        PlayerPrefs::SetInt(keys[i % KEY_COUNT], i);
        ++i;
    }
    PlayerPrefs::Close();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlayerPrefsSetInt);

void BM_RawSqliteInsert(benchmark::State& state) {
    TempFolder folder;
    // Declared after the folder, so the database is closed before the folder's destructor runs.
    RawStore raw(folder.path);
    const auto& keys = Keys();
    int i = 0;
    for (auto _ : state) {
        raw.Put(keys[i % KEY_COUNT], i);
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RawSqliteInsert);

// Alternates chunks of both so drift in the machine's speed hits each side alike.
void BM_PlayerPrefsOverRaw(benchmark::State& state) {
    TempFolder ours;
    TempFolder theirs;
    if (!PlayerPrefs::Open(ours.path)) std::abort();
    RawStore raw(theirs.path);
    const auto& keys = Keys();
    using Clock = std::chrono::steady_clock;
    Clock::duration oursTime{};
    Clock::duration rawTime{};
    int i = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        // Both loops write the same keys and values, since i advances only after the second. In
        // the fourth round i is 768, so the keys run from 768 to 999 and wrap to 0 through 23.
        for (int n = 0; n < CHUNK; ++n) PlayerPrefs::SetInt(keys[(i + n) % KEY_COUNT], i + n);
        auto middle = Clock::now();
        for (int n = 0; n < CHUNK; ++n) raw.Put(keys[(i + n) % KEY_COUNT], i + n);
        auto end = Clock::now();
        oursTime += middle - start;
        rawTime += end - middle;
        i += CHUNK;
    }
    PlayerPrefs::Close();
    // Writes per side, not in total: 10 iterations give 2560.
    const double writes = static_cast<double>(state.iterations()) * CHUNK;
    const double oursNs = std::chrono::duration<double, std::nano>(oursTime).count() / writes;
    const double rawNs = std::chrono::duration<double, std::nano>(rawTime).count() / writes;
    state.counters["ours_ns_per_write"] = oursNs;
    state.counters["raw_ns_per_write"] = rawNs;
    state.counters["ours_over_raw"] = oursNs / rawNs;  // goal: at most 1.5
}
// One iteration covers 512 writes, 256 on each side, so the reported time mixes the two; the
// counters hold the separate costs.
BENCHMARK(BM_PlayerPrefsOverRaw)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetQuiet(true);
    benchmark::Initialize(&argc, argv);
    // Initialize has already removed the flags it knows, so whatever is left is a mistyped or
    // unsupported argument and ends the run with status 1.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
