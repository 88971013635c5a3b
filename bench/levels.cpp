// Every level played by its recorded replay, headless, as CI plays it: the simulation cost of a
// steady frame of play (median and worst, in ms), the share of the 60 fps frame budget the
// median takes, and heap allocations per steady frame, counted at the malloc level. The
// baseline of the ratio is the same level in the same run with the runner standing at its start
// (play begun, no input): `replay_over_idle` is what playing the level costs over just showing
// it.
//
// A steady frame is a frame of play: after the level's scene is up and play has started, before
// the level is finished, without a scene load in it, and not within the first second after one
// (first frames fill pools and caches). A death's reload of the level counts as a load.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "alloc_counter.h"
#include "app/engine_wiring.h"
#include "engine/core/content.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_manager.h"
#include "engine/core/screen.h"
#include "engine/input/input_replay.h"
#include "engine/prefs/player_prefs.h"
#include "game/flow/game_controller.h"
#include "game/services/kit_wrapper.h"
#include "game/services/sdk/publisher_sdk.h"
#include "temp_folder.h"

namespace {

using namespace engine;
using Clock = std::chrono::steady_clock;

const std::string kContent = HUSHRUN_SOURCE_DIR "/content";
constexpr int kSettleFrames = 60;  // after a scene load, not yet steady
constexpr int kMaxFrames = 60 * 150;
constexpr double kBudgetMs = 1000.0 / 60.0;

std::vector<std::string> LevelStems() {
    std::ifstream in(kContent + "/assets/level_loader.json");
    const auto j = nlohmann::json::parse(in);
    std::vector<std::string> out;
    for (const auto& s : j["fields"]["scenes"]) {
        std::string p = s.get<std::string>();
        p = p.substr(p.find('/') + 1);
        out.push_back(p.substr(0, p.rfind('.')));
    }
    return out;
}

struct Frames {
    std::vector<double> ms;
    long allocs = 0;
    long worstAllocs = 0;
    long framesWithAllocs = 0;
    bool finished = false;
};

// Plays level `level` from the start scene with `timeline` (or no input when empty, after a
// press that starts play) and measures its steady frames.
Frames Play(int level, const std::string& replay) {
    bench_support::TempFolder folder;
    Engine::Reset();
    Log::SetQuiet(true);
    PlayerPrefs::Open(folder.path);
    Screen::SetResolution(540, 960);
    Random::InitState(1);
    std::vector<ContentError> errors;
    Content::Initialize(errors);
    app::WireEngine();
    PlayerPrefs::SetInt("LevelN_intPrefs", level);
    game::InitializePublisherSdk(folder.path);
    std::string error;
    InputTimeline timeline;
    if (!replay.empty()) {
        if (auto t = InputTimeline::Load(replay, error)) timeline = std::move(*t);
    } else {
        // A press that starts play, lifted at once: the runner stands.
        timeline.events.push_back(
            {90, InputEvent::Touch(InputEvent::Type::TouchDown, 0, {270, 288})});
        timeline.events.push_back(
            {92, InputEvent::Touch(InputEvent::Type::TouchUp, 0, {270, 288})});
    }
    SceneManager::LoadSceneNow("start", LoadSceneMode::Single, error);
    Frames f;
    // A replay counts its frames from the level's own start, as hushrun --autoplay plays it.
    bool replayStarted = false;
    const game::GameController* controller = nullptr;  // changes with every load of the level
    int sinceLoad = 0;
    const int frames = replay.empty() ? 60 * 8 : kMaxFrames;
    for (int i = 0; i < frames; ++i) {
        const long a0 = bench_support::Allocations();
        const auto t0 = Clock::now();
        Engine::Step();
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        const long a = bench_support::Allocations() - a0;
        game::GameController* gc = game::GameController::instance().Get();
        if (gc != controller) {
            controller = gc;
            sinceLoad = 0;
            if (gc && !replayStarted) {
                replayStarted = true;
                InputReplay::Start(std::move(timeline));
            }
            continue;
        }
        if (++sinceLoad < kSettleFrames) continue;
        if (PlayerPrefs::GetInt("LevelN_intPrefs", level) != level) {
            f.finished = true;
            break;
        }
        if (!gc || !gc->gameStarted) continue;
        f.ms.push_back(ms);
        f.allocs += a;
        f.worstAllocs = std::max(f.worstAllocs, a);
        if (a > 0) ++f.framesWithAllocs;
    }
    InputReplay::Stop();
    game::PublisherSdk::Shutdown();
    Engine::Reset();
    PlayerPrefs::Close();
    Log::SetQuiet(false);
    return f;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void BM_LevelReplayFrame(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    const std::string stem = LevelStems()[static_cast<size_t>(level)];
    Frames play, idle;
    for (auto _ : state) {
        play = Play(level, kContent + "/replays/" + stem + ".jsonl");
        idle = Play(level, "");
    }
    state.SetLabel(stem);
    const double median = Median(play.ms);
    state.counters["steady_frames"] = double(play.ms.size());
    state.counters["finished"] = play.finished ? 1 : 0;
    state.counters["median_ms"] = median;
    state.counters["worst_ms"] =
        play.ms.empty() ? 0 : *std::max_element(play.ms.begin(), play.ms.end());
    state.counters["median_share_of_60fps_budget"] = median / kBudgetMs;
    const double idleMedian = Median(idle.ms);
    state.counters["replay_over_idle"] = idleMedian > 0 ? median / idleMedian : 0;
    state.counters["allocs_per_steady_frame"] =
        play.ms.empty() ? 0 : double(play.allocs) / double(play.ms.size());
    state.counters["worst_frame_allocs"] = double(play.worstAllocs);
    // Strikes, coins and praise allocate in the frames they happen; the rest of play should not.
    state.counters["share_of_frames_allocating"] =
        play.ms.empty() ? 0 : double(play.framesWithAllocs) / double(play.ms.size());
    state.counters["idle_allocs_per_frame"] =
        idle.ms.empty() ? 0 : double(idle.allocs) / double(idle.ms.size());
}

void Levels(benchmark::internal::Benchmark* b) {
    const int n = static_cast<int>(LevelStems().size());
    for (int i = 0; i < n; ++i) b->Arg(i);
}
BENCHMARK(BM_LevelReplayFrame)->Apply(Levels)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
