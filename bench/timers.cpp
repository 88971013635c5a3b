// Timer service cost: one frame's pass over 1,000 running repeating timers, with the heap
// allocations per pass counted by bench/alloc_counter.h.
#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "kitbag/runtime/singleton_timer.h"

namespace {

class Ticker : public engine::Behaviour {
    HUSHRUN_TYPE(Ticker, engine::Behaviour)
public:
    void Tick() { ++ticks; }
    long ticks = 0;
};

void BM_ThousandRunningTimersPerFrame(benchmark::State& state) {
    engine::Engine::Reset();
    engine::SceneManager::CreateScene("bench");
    auto* service = engine::GameObject::Create("timers")->AddComponent<kitbag::SingletonTimer>();
    auto* ticker = engine::GameObject::Create("ticker")->AddComponent<Ticker>();
    // Periods from 0.05 s to 1 s, so a few fire in every frame.
    for (int i = 0; i < 1000; ++i)
        kitbag::SingletonTimer::AddTimer(
            0.05f + 0.00095f * static_cast<float>(i),
            kitbag::SingletonTimer::Action::Bind<&Ticker::Tick>(ticker), true);
    engine::Time::deltaTime = 1.0f / 60.0f;
    const long before = bench_support::Allocations();
    for (auto _ : state) service->Update();
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench_support::Allocations() - before) /
        static_cast<double>(state.iterations());
    state.counters["fires_per_frame"] =
        static_cast<double>(ticker->ticks) / static_cast<double>(state.iterations());
    engine::Engine::Reset();
}
BENCHMARK(BM_ThousandRunningTimersPerFrame);

}  // namespace

BENCHMARK_MAIN();
