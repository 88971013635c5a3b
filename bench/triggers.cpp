// Trigger raise cost: one raise walking 100 live subscribers, with heap allocations per raise
// counted through a global operator new.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "kitbag/triggers/simple_trigger.h"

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

class Counter : public engine::Behaviour {
    HUSHRUN_TYPE(Counter, engine::Behaviour)
public:
    void OnRaised() { ++count; }
    long count = 0;
};

void BM_RaiseWith100Subscribers(benchmark::State& state) {
    engine::Engine::Reset();
    engine::SceneManager::CreateScene("bench");
    kitbag::SimpleTrigger trigger;
    trigger.OnLoaded();
    std::vector<Counter*> counters;
    for (int i = 0; i < 100; ++i) {
        auto* c = engine::GameObject::Create("c" + std::to_string(i))->AddComponent<Counter>();
        trigger.AddCallback(c, kitbag::Trigger::RaiseFunction::Bind<&Counter::OnRaised>(c));
        counters.push_back(c);
    }
    Counter* author = counters.front();
    const long before = allocations.load();
    for (auto _ : state) trigger.Raise(author);
    const long made = allocations.load() - before;
    state.counters["allocs_per_raise"] =
        static_cast<double>(made) / static_cast<double>(state.iterations());
    state.counters["calls_per_raise"] =
        static_cast<double>(counters.back()->count) / static_cast<double>(state.iterations());
    engine::Engine::Reset();
}
BENCHMARK(BM_RaiseWith100Subscribers);

}  // namespace

BENCHMARK_MAIN();
