// Procedural mesh cost: a progress bar whose value moves every frame rebuilds its 64-quad ring
// sector (256 vertices, 384 indices, uvs) once per frame; allocations per rebuild are counted.
#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/render/mesh_renderer.h"
#include "kitbag/procedural/progress_bar_mesh.h"
#include "kitbag/variables/float_variable.h"

namespace {

void BM_ProgressBarRebuildPerFrame(benchmark::State& state) {
    engine::Engine::Reset();
    engine::SceneManager::CreateScene("bench");
    kitbag::FloatVariable fill;
    engine::GameObject* go = engine::GameObject::Create("bar");
    go->AddComponent<engine::MeshFilter>();
    auto* bar = go->AddComponent<kitbag::ProgressBarMesh>();
    bar->R0 = 0.8f;
    bar->R1 = 1.0f;
    bar->value.useMode = kitbag::VariableReference::UseMode::useVariable;
    bar->value.variable = &fill;
    // Warm up: the first builds size the buffers (500, then 257 vertices).
    for (float v : {0.1f, 0.2f, 0.3f}) {
        fill.value = v;
        bar->LateUpdate();
    }
    float v = 0.3f;
    const long before = bench_support::Allocations();
    for (auto _ : state) {
        v = v > 0.98f ? 0.01f : v + 0.01f;  // always more than the 0.005 threshold
        fill.value = v;
        bar->LateUpdate();
        benchmark::DoNotOptimize(bar->mesh()->vertices.data());
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench_support::Allocations() - before) /
        static_cast<double>(state.iterations());
    engine::Engine::Reset();
}
BENCHMARK(BM_ProgressBarRebuildPerFrame);

}  // namespace

BENCHMARK_MAIN();
