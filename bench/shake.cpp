// Screen shake cost: the late-frame pass summing 50 running shakes, alone and inside a whole
// engine frame, with heap allocations per pass.
#include <benchmark/benchmark.h>

#include <vector>

#include "alloc_counter.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "kitbag/runtime/shake_transform.h"

namespace {

// Two benchmarks share one setup: a pivot whose shakes do not run out while the clock is on. The
// first calls the component's late update directly, the second steps the whole engine, so
// comparing them shows what the rest of a frame adds. Each runs one pass before reading the
// allocation counter, then divides the growth over the loop by the iterations, and resets the
// engine when done.
constexpr int EVENTS = 50;

// A pivot with 50 shakes of every target that outlast the run.
kitbag::ShakeTransform* MakeShaker(std::vector<kitbag::ShakeTransformEventData>& data) {
    // The vector must already hold EVENTS elements, because it is indexed here and not grown. The
    // fixed seed makes runs comparable.
    engine::Engine::Reset();
    engine::Random::InitState(1);
    engine::SceneManager::CreateScene("bench");
    auto* shaker = engine::GameObject::Create("pivot")->AddComponent<kitbag::ShakeTransform>();
    for (int i = 0; i < EVENTS; ++i) {
        auto& d = data[static_cast<size_t>(i)];
        // The remainder cycles through target values 0, 1 and 2, so the 50 shakes split 17, 17 and
        // 16.
        d.target = static_cast<kitbag::ShakeTransformEventData::Target>(i % 3);
        d.duration = 1e9f;
        kitbag::ShakeTransform::AddShakeEvent(&d, engine::Vector3(1, 0, 0));
    }
    return shaker;
}

void BM_ShakePass50Events(benchmark::State& state) {
    std::vector<kitbag::ShakeTransformEventData> data(EVENTS);
    kitbag::ShakeTransform* shaker = MakeShaker(data);
    // No engine step runs in this benchmark, so the frame time is set by hand.
    engine::Time::deltaTime = 1.0f / 60.0f;
    shaker->LateUpdate();
    const long before = bench_support::Allocations();
    for (auto _ : state) {
        shaker->LateUpdate();
        benchmark::DoNotOptimize(shaker->shakeEvents.data());
    }
    const long made = bench_support::Allocations() - before;
    state.counters["allocs_per_pass"] =
        static_cast<double>(made) / static_cast<double>(state.iterations());
    state.counters["events"] = static_cast<double>(shaker->shakeEvents.size());
    engine::Engine::Reset();
}
BENCHMARK(BM_ShakePass50Events);

void BM_FrameWith50Shakes(benchmark::State& state) {
    std::vector<kitbag::ShakeTransformEventData> data(EVENTS);
    kitbag::ShakeTransform* shaker = MakeShaker(data);
    engine::Engine::Step();
    const long before = bench_support::Allocations();
    for (auto _ : state) engine::Engine::Step();
    const long made = bench_support::Allocations() - before;
    state.counters["allocs_per_frame"] =
        static_cast<double>(made) / static_cast<double>(state.iterations());
    state.counters["events"] = static_cast<double>(shaker->shakeEvents.size());
    engine::Engine::Reset();
}
BENCHMARK(BM_FrameWith50Shakes);

}  // namespace

BENCHMARK_MAIN();
