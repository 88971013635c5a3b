// Heap allocations per steady frame of whole content scenes (the sandbox and the showcase),
// headless and drawn offscreen, counted at the malloc level and put on the engine's side or the
// driver's (GL, Mesa, SDL). The goal for levels: 0 engine-caused allocations per steady frame.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "alloc_counter.h"
#include "app/engine_wiring.h"
#include "app/validate.h"
#include "engine/core/content.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/core/scene_manager.h"
#include "engine/core/screen.h"
#include "engine/platform/platform.h"
#include "engine/prefs/player_prefs.h"
#include "game/services/kit_wrapper.h"
#include "temp_folder.h"

namespace {

using namespace engine;

// Frames run before counting: start-up, first uploads, pools filled.
constexpr int kWarmUpFrames = 120;

bool StartScene(const std::string& scene, const std::string& dataDir, std::string& error) {
    Engine::Reset();
    Random::InitState(1);
    Screen::SetResolution(540, 960);
    Application::persistentDataPath = dataDir;
    PlayerPrefs::SetDefaultFolder(dataDir);
    Content::SetRoot(app::DefaultContentDir());
    std::vector<ContentError> errors;
    if (!Content::Initialize(errors)) {
        error = JoinErrors(errors);
        return false;
    }
    app::WireEngine();
    game::InitializePublisherSdk(dataDir);
    return SceneManager::LoadSceneNow(scene, LoadSceneMode::Single, error);
}

void BM_SceneFrame(benchmark::State& state, const char* scene, bool drawn) {
    bench_support::TempFolder data;
    std::string error;
    if (drawn && !Platform::OpenOffscreen(error)) {
        state.SkipWithError(("no render context: " + error).c_str());
        return;
    }
    if (!StartScene(scene, data.path, error)) {
        state.SkipWithError(error.c_str());
        if (drawn) Platform::Close();
        return;
    }
    for (int i = 0; i < kWarmUpFrames; ++i) Engine::Step();
    long frames = 0;
    alloc_count::Counts counted;
    {
        alloc_count::Scope scope;
        for (auto _ : state) {
            Engine::Step();
            ++frames;
        }
        counted = scope.Counted();
    }
    const double n = frames ? static_cast<double>(frames) : 1.0;
    state.counters["engine_allocs_per_frame"] = static_cast<double>(counted.engine) / n;
    state.counters["driver_allocs_per_frame"] = static_cast<double>(counted.driver) / n;
    state.counters["allocs_per_frame"] = static_cast<double>(counted.total) / n;
    Engine::Reset();
    PlayerPrefs::Close();
    if (drawn) Platform::Close();
}

}  // namespace

BENCHMARK_CAPTURE(BM_SceneFrame, sandbox_headless, "sandbox", false)->Iterations(600);
BENCHMARK_CAPTURE(BM_SceneFrame, sandbox_drawn, "sandbox", true)->Iterations(600);
BENCHMARK_CAPTURE(BM_SceneFrame, showcase_headless, "showcase", false)->Iterations(600);
BENCHMARK_CAPTURE(BM_SceneFrame, showcase_drawn, "showcase", true)->Iterations(600);

BENCHMARK_MAIN();
