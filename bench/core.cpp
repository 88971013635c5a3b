// Frame-loop dispatch: 10,000 behaviours of which one in ten overrides Update, and the heap
// allocations a steady-state frame makes (the goal is none), also while delayed destructions wait.
#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"

namespace {

using namespace engine;

class Ticker : public Behaviour {
    HUSHRUN_TYPE(Ticker, Behaviour)
public:
    float value = 0;
    void Update() override { value += Time::deltaTime; }
};

class Idle : public Behaviour {
    HUSHRUN_TYPE(Idle, Behaviour)
};

void BuildScene() {
    Engine::Reset();
    for (int i = 0; i < 10000; ++i) {
        GameObject* go = GameObject::Create("b");
        if (i % 10 == 0)
            go->AddComponent<Ticker>();
        else
            go->AddComponent<Idle>();
    }
    Engine::Run(3);  // past the first frames' starts
}

void BM_FrameWith10kBehaviours(benchmark::State& state) {
    BuildScene();
    state.counters["allocs_per_frame"] = bench_support::StepFramesCountingAllocations(state);
    state.counters["updating"] = 1000;
    Engine::Reset();
}
BENCHMARK(BM_FrameWith10kBehaviours)->Unit(benchmark::kMicrosecond);

// Objects destroyed with a long delay sit in the destruction queue, looked at every frame.
void BM_FrameWithDelayedDestructionsWaiting(benchmark::State& state) {
    BuildScene();
    for (int i = 0; i < 100; ++i) Destroy(GameObject::Create("doomed"), 1e6f);
    Engine::Step();
    state.counters["allocs_per_frame"] = bench_support::StepFramesCountingAllocations(state);
    Engine::Reset();
}
BENCHMARK(BM_FrameWithDelayedDestructionsWaiting)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
