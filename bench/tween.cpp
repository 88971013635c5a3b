// Cost of a frame with 5,000 running tweens, and the heap allocations such a frame
// makes (counted by bench/alloc_counter.h; the goal is none).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>
#include <vector>

#include "alloc_counter.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/tween/tween.h"

namespace {

using namespace engine;

constexpr int TWEENS = 5000;

// Half transform moves, a quarter scales, a quarter plain values; all loop forever.
void BM_TweenFrame(benchmark::State& state) {
    Engine::Reset();
    std::vector<float> values(TWEENS / 4);
    for (int i = 0; i < TWEENS / 4; ++i) {
        Transform* t = GameObject::Create("mover")->transform();
        Tweens::Move(t, {1, 2, 3}, 1.0f + i * 0.001f).SetLoops(-1, LoopType::Yoyo);
        Tweens::LocalMoveY(t, 4.0f, 0.7f).SetLoops(-1).SetEase(Ease::InOutSine);
        Tweens::Scale(t, 2.0f, 0.5f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::OutElastic);
        float* v = &values[static_cast<size_t>(i)];
        Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 0.9f)
            .SetLoops(-1, LoopType::Yoyo)
            .SetUpdate(true);
    }
    for (int i = 0; i < 10; ++i) Engine::Step();  // every tween has started
    const double perFrame = bench_support::StepFramesCountingAllocations(state);
    state.counters["tweens"] = Tweens::ActiveCount();
    state.counters["allocations_per_frame"] = perFrame;
    if (perFrame != 0) state.SkipWithError("a steady tween frame allocated on the heap");
    Engine::Reset();
}
BENCHMARK(BM_TweenFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
