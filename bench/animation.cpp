// Cost of the animator pass for 200 animated objects on the demo controller (half walking with
// root motion, half idling), of the per-frame clip queries game code makes on them, and the heap
// allocations each makes (the goal is none).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "alloc_counter.h"
#include "engine/animation/animator.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace {

using namespace engine;

constexpr int OBJECTS = 200;

void BM_AnimatorFrame(benchmark::State& state) {
    Engine::Reset();
    std::string error;
    auto controller = AnimatorController::Load("animation/demo.json", error);
    if (!controller) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (int i = 0; i < OBJECTS; ++i) {
        GameObject* go = GameObject::Create("Guard");
        Transform* body = GameObject::Create("Body")->transform();
        body->SetParent(go->transform(), false);
        GameObject::Create("Head")->transform()->SetParent(body, false);
        auto* a = go->AddComponent<Animator>();
        a->SetController(controller);
        a->applyRootMotion = true;
        a->speed = 0.8f + 0.002f * static_cast<float>(i);
        if (i % 2 == 0) a->SetFloat("Speed", 1.0f);
    }
    for (int i = 0; i < 30; ++i) Engine::Step();  // past the first blends
    const double perFrame = bench_support::StepFramesCountingAllocations(state);
    state.counters["animators"] = OBJECTS;
    state.counters["allocations_per_frame"] = perFrame;
    if (perFrame != 0) state.SkipWithError("a steady animator frame allocated on the heap");
    Engine::Reset();
}
BENCHMARK(BM_AnimatorFrame)->Unit(benchmark::kMicrosecond);

// Game code reads the playing clips of its animators every frame.
void BM_ClipInfoQueries(benchmark::State& state) {
    Engine::Reset();
    std::string error;
    auto controller = AnimatorController::Load("animation/demo.json", error);
    if (!controller) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::vector<Animator*> animators;
    for (int i = 0; i < OBJECTS; ++i) {
        auto* a = GameObject::Create("Guard")->AddComponent<Animator>();
        a->SetController(controller);
        if (i % 2 == 0) a->SetFloat("Speed", 1.0f);
        animators.push_back(a);
    }
    Engine::Step();  // half of them start blending towards the walk
    const long before = bench_support::Allocations();
    for (auto _ : state) {
        float weight = 0;
        for (const Animator* a : animators) {
            for (const AnimatorClipInfo& info : a->GetCurrentAnimatorClipInfo(0))
                weight += info.weight;
            for (const AnimatorClipInfo& info : a->GetNextAnimatorClipInfo(0))
                weight += info.weight;
        }
        benchmark::DoNotOptimize(weight);
    }
    const long made = bench_support::Allocations() - before;
    state.counters["allocations"] = static_cast<double>(made);
    if (made != 0) state.SkipWithError("clip info queries allocated on the heap");
    Engine::Reset();
}
BENCHMARK(BM_ClipInfoQueries)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
