// Trigger raise cost: one raise walking 100 live subscribers, with the heap
// allocations per raise counted by bench/alloc_counter.h.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "alloc_counter.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "kitbag/triggers/simple_trigger.h"

namespace {

// Builds a scene of 100 objects, each with a component that counts its calls, and subscribes them
// all to one trigger before timing begins. The timed loop only raises the trigger, so creation and
// subscription stay out of both the time and the allocation count. Counters are averaged per
// iteration after the loop, while the components still exist, and the engine is reset last.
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
    const long before = bench_support::Allocations();
    for (auto _ : state) trigger.Raise(author);
    const long made = bench_support::Allocations() - before;
    state.counters["allocs_per_raise"] =
        static_cast<double>(made) / static_cast<double>(state.iterations());
    // The last subscriber's count shows whether the walk gets to the end: one call per raise gives
    // 1.
    state.counters["calls_per_raise"] =
        static_cast<double>(counters.back()->count) / static_cast<double>(state.iterations());
    engine::Engine::Reset();
}
BENCHMARK(BM_RaiseWith100Subscribers);

}  // namespace

BENCHMARK_MAIN();
