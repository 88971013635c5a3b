// SecurePrefs: the cost of 10,000 enciphered int round trips (write, then read back) against
// the same round trips in plain mode, so the cipher's share is visible.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "temp_folder.h"
#include "engine/core/log.h"
#include "engine/core/project_settings.h"
#include "engine/prefs/player_prefs.h"
#include "game/services/secure_prefs.h"

namespace {

using game::SecurePrefs;
constexpr int ROUND_TRIPS = 10000;
constexpr int KEY_COUNT = 100;  // round trips rotate over this many keys

// A fresh store in a temporary folder, removed on destruction.
struct TempStore {
    TempStore() {
        if (!engine::PlayerPrefs::Open(folder.path)) std::abort();
        engine::ProjectSettings::Current().app["cipherKey"] = "Hushrun8";
        engine::ProjectSettings::Current().app["cipherIV"] = "Hushrun8";
        for (int i = 0; i < KEY_COUNT; ++i) keys.push_back("secure.int." + std::to_string(i));
    }
    ~TempStore() { engine::PlayerPrefs::Close(); }
    bench_support::TempFolder folder;
    std::vector<std::string> keys;
};

void RoundTrips(benchmark::State& state, bool normal) {
    TempStore store;
    for (auto _ : state) {
        for (int i = 0; i < ROUND_TRIPS; ++i) {
            const std::string& key = store.keys[static_cast<size_t>(i % KEY_COUNT)];
            SecurePrefs::SetInt(key, i, normal);
            auto r = SecurePrefs::GetInt(key, 0, normal);
            if (!r.ok() || r.value != i) {
                state.SkipWithError("round trip gave another value");
                return;
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * ROUND_TRIPS);
}

void BM_SecurePrefsIntRoundTrips(benchmark::State& state) {
    RoundTrips(state, false);
}
BENCHMARK(BM_SecurePrefsIntRoundTrips)->Unit(benchmark::kMillisecond);

void BM_PlainIntRoundTrips(benchmark::State& state) {
    RoundTrips(state, true);
}
BENCHMARK(BM_PlainIntRoundTrips)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetQuiet(true);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
