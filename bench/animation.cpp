// Cost of the animator pass for 200 animated objects on the demo controller (half walking with
// root motion, half idling), and the heap allocations a frame makes (the goal is none).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "engine/animation/animator.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace {
std::atomic<long> allocations{0};
}  // namespace

// The replacements pair malloc with free themselves; GCC cannot see that once they are inlined.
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
    const long before = allocations.load();
    for (auto _ : state) {
        Engine::Step();
        ++frames;
    }
    const long made = allocations.load() - before;
    state.counters["animators"] = OBJECTS;
    state.counters["allocations_per_frame"] =
        frames ? static_cast<double>(made) / static_cast<double>(frames) : 0.0;
    if (made != 0) state.SkipWithError("a steady animator frame allocated on the heap");
    Engine::Reset();
}
BENCHMARK(BM_AnimatorFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
