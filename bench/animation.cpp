// Cost of the animator pass for 200 animated objects on the demo controller (half walking with
// root motion, half idling), and the heap allocations a frame makes (the goal is
// none).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>
#include <string>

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
    long frames = 0;
    const long before = bench_support::Allocations();
    for (auto _ : state) {
        Engine::Step();
        ++frames;
    }
    const long made = bench_support::Allocations() - before;
    state.counters["animators"] = OBJECTS;
    state.counters["allocations_per_frame"] =
        frames ? static_cast<double>(made) / static_cast<double>(frames) : 0.0;
    if (made != 0) state.SkipWithError("a steady animator frame allocated on the heap");
    Engine::Reset();
}
BENCHMARK(BM_AnimatorFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
