// Every level played by its recorded replay, headless, as CI plays it: the simulation cost of a
// steady frame of play (median and worst, in ms), the share of the 60 fps frame budget the
// median takes, and heap allocations per steady frame, counted at the malloc level and put on
// the engine's side (our code, Bullet, SQLite ...) or the driver's (GL, SDL, sound). The goal:
// 0 engine-caused allocations in every steady frame, strikes and pickups included. The
// baseline of the ratio is the same level in the same run with the runner standing at its start
// (play begun, no input): `replay_over_idle` is what playing the level costs over just showing
// it.
//
// Played as a player's game runs (debug lines off). A steady frame is a frame of play: after the
// level's scene is up and play has started, before the level is finished, without a scene load in
// it, and not within the first second after one (first frames fill pools and caches). A death's
// reload of the level counts as a load.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "alloc_counter.h"
#include "engine/core/engine.h"
#include "engine/input/input_replay.h"
#include "support/level_play.h"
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
    long engineAllocs = 0;
    long driverAllocs = 0;
    long worstEngineAllocs = 0;
    long worstAllocs = 0;
    long framesWithAllocs = 0;
    long framesWithEngineAllocs = 0;
    bool finished = false;
};

// Plays level `level` from the start scene with `timeline` (or no input when empty, after a
// press that starts play) and measures its steady frames.
Frames Play(int level, const std::string& replay) {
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
    bench_support::TempFolder folder;
    testing_support::LevelPlay play(folder.path, level, std::move(timeline), kSettleFrames);
    Frames f;
    const int frames = replay.empty() ? 60 * 8 : kMaxFrames;
    f.ms.reserve(static_cast<size_t>(frames));  // the measuring must not allocate in the frames
    // Walks the stack of each allocation to put it on a side; steady frames should have none.
    alloc_count::Scope scope;
    static int plays = 0;  // tells the plays apart in the stack file's frame marks
    ++plays;
    for (int i = 0; i < frames; ++i) {
        char mark[32];
        std::snprintf(mark, sizeof mark, "frame %d:%d", plays, i);
        alloc_count::MarkStacks(mark);
        const alloc_count::Counts c0 = scope.Counted();
        const auto t0 = Clock::now();
        Engine::Step();
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        const alloc_count::Counts c1 = scope.Counted();
        const long a = c1.total - c0.total;
        const long engineAllocs = c1.engine - c0.engine;
        const auto kind = play.After();
        if (kind == testing_support::LevelPlay::Frame::Finished) {
            f.finished = true;
            break;
        }
        if (kind != testing_support::LevelPlay::Frame::Steady) continue;
        std::snprintf(mark, sizeof mark, "steady %d:%d", plays, i);
        alloc_count::MarkStacks(mark);
        f.ms.push_back(ms);
        f.engineAllocs += engineAllocs;
        f.driverAllocs += c1.driver - c0.driver;
        f.worstAllocs = std::max(f.worstAllocs, a);
        f.worstEngineAllocs = std::max(f.worstEngineAllocs, engineAllocs);
        if (a > 0) ++f.framesWithAllocs;
        if (engineAllocs > 0) ++f.framesWithEngineAllocs;
    }
    alloc_count::MarkStacks("end");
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
    const auto perFrame = [](long n, const Frames& f) {
        return f.ms.empty() ? 0.0 : double(n) / double(f.ms.size());
    };
    state.counters["engine_allocs_per_steady_frame"] = perFrame(play.engineAllocs, play);
    state.counters["driver_allocs_per_steady_frame"] = perFrame(play.driverAllocs, play);
    state.counters["worst_frame_engine_allocs"] = double(play.worstEngineAllocs);
    state.counters["worst_frame_allocs"] = double(play.worstAllocs);
    // Strikes, coins and praise included: a steady frame should allocate nothing at all.
    state.counters["share_of_frames_allocating"] = perFrame(play.framesWithAllocs, play);
    state.counters["share_of_frames_engine_allocating"] =
        perFrame(play.framesWithEngineAllocs, play);
    state.counters["idle_engine_allocs_per_frame"] = perFrame(idle.engineAllocs, idle);
    state.counters["idle_driver_allocs_per_frame"] = perFrame(idle.driverAllocs, idle);
}

void Levels(benchmark::internal::Benchmark* b) {
    const int n = static_cast<int>(LevelStems().size());
    for (int i = 0; i < n; ++i) b->Arg(i);
}
BENCHMARK(BM_LevelReplayFrame)->Apply(Levels)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
