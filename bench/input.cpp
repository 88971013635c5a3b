// The input phase with ten fingers down and moving: time per frame, and heap
// allocations per steady-state frame (counted by bench/alloc_counter.h; the goal
// is zero).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>

#include "alloc_counter.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/input/input_replay.h"

namespace {

using engine::Input;
using engine::InputEvent;
using T = InputEvent::Type;
constexpr int FINGERS = 10;
constexpr int WARM_UP_FRAMES = 8;

void QueueMoves(int frame) {
    for (int f = 0; f < FINGERS; ++f)
        Input::QueueEvent(InputEvent::Touch(
            T::TouchMove, f, {50.0f * f + static_cast<float>(frame % 7), 100.0f + frame % 13}));
}

void Setup() {
    engine::Log::SetQuiet(true);
    engine::Engine::Reset();
    for (int f = 0; f < FINGERS; ++f)
        Input::QueueEvent(InputEvent::Touch(T::TouchDown, f, {50.0f * f, 100.0f}));
    for (int i = 0; i < WARM_UP_FRAMES; ++i) {
        QueueMoves(i);
        engine::Engine::Step();
    }
}

// One whole (otherwise empty) frame per iteration: ten moves queued, the frame stepped, the
// touches read as a game would.
void BM_InputPhaseTenFingers(benchmark::State& state) {
    Setup();
    int frame = 0;
    const long long before = bench_support::Allocations();
    for (auto _ : state) {
        QueueMoves(++frame);
        engine::Engine::Step();
        float sum = 0;
        for (const engine::Touch& t : Input::touches()) sum += t.deltaPosition.x;
        benchmark::DoNotOptimize(sum);
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench_support::Allocations() - before) /
        static_cast<double>(state.iterations());
    state.counters["touches"] = Input::touchCount();
    engine::Engine::Reset();
}
BENCHMARK(BM_InputPhaseTenFingers);

// The same frames driven by a replayed timeline (what headless level replays do).
void BM_ReplayTenFingers(benchmark::State& state) {
    engine::Log::SetQuiet(true);
    engine::Engine::Reset();
    constexpr int FRAMES = 1 << 16;
    engine::InputTimeline timeline;
    timeline.events.reserve(FINGERS * (FRAMES + 1));
    for (int f = 0; f < FINGERS; ++f)
        timeline.events.push_back({1, InputEvent::Touch(T::TouchDown, f, {50.0f * f, 100.0f})});
    for (int frame = 2; frame <= FRAMES; ++frame)
        for (int f = 0; f < FINGERS; ++f)
            timeline.events.push_back(
                {frame, InputEvent::Touch(T::TouchMove, f, {50.0f * f + frame % 7, 100.0f})});
    engine::InputReplay::Start(std::move(timeline));
    for (int i = 0; i < WARM_UP_FRAMES; ++i) engine::Engine::Step();
    const long long before = bench_support::Allocations();
    for (auto _ : state) {
        if (engine::InputReplay::IsFinished()) {
            state.SkipWithError("timeline ran out; raise FRAMES");
            break;
        }
        engine::Engine::Step();
        benchmark::DoNotOptimize(Input::touchCount());
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench_support::Allocations() - before) /
        static_cast<double>(state.iterations());
    engine::Engine::Reset();
}
BENCHMARK(BM_ReplayTenFingers)->Iterations(50000);

}  // namespace

BENCHMARK_MAIN();
