// Timer service cost: one frame's pass over 1,000 running repeating timers, with heap
// allocations per pass counted through a global operator new.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "kitbag/runtime/singleton_timer.h"

namespace {
std::atomic<long> allocations{0};
}

// GCC cannot see that these pair with each other and warns about malloc/free under new/delete.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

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
    const long before = allocations.load();
    for (auto _ : state) service->Update();
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations());
    state.counters["fires_per_frame"] =
        static_cast<double>(ticker->ticks) / static_cast<double>(state.iterations());
    engine::Engine::Reset();
}
BENCHMARK(BM_ThousandRunningTimersPerFrame);

}  // namespace

BENCHMARK_MAIN();
