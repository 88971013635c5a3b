// Canvas per-frame costs on the widget gallery: pointer event dispatch (hit tests and layout)
// and building the draw list, with heap allocations per frame as a counter (steady
// state: 0).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "alloc_counter.h"
#include "engine/core/content.h"
#include "engine/core/engine.h"
#include "engine/core/scene_manager.h"
#include "engine/ui/canvas_draw_list.h"
#include "engine/ui/event_system.h"

namespace {

using namespace engine;

// Both benchmarks start from a reset engine with the gallery scene loaded, do some untimed work
// first, and then measure one operation per iteration. The allocation counter is read after that
// first work, so buffers that grow once and are then reused do not count against the steady
// frames.
void LoadGallery() {
    Engine::Reset();
    Content::InstallSceneResolver();
    std::string error;
    if (!SceneManager::LoadSceneNow("scenes/gallery.json", LoadSceneMode::Single, error))
        std::fprintf(stderr, "bench_ui: %s\n", error.c_str());
}

void BM_PointerDragOverPager(benchmark::State& state) {
    LoadGallery();
    std::vector<PointerSample> samples{{0, {270, 530}, true}};
    EventSystem::Process(samples);
    float x = 270;
    for (int i = 0; i < 10; ++i) EventSystem::Process(samples);  // warm up
    long before = bench_support::Allocations();
    long frames = 0;
    for (auto _ : state) {
        // The pointer climbs from 270 in steps of 3. The first value above 400 is 402, and the
        // next frame jumps back to 200, so the drag sweeps the same stretch for any number of
        // iterations.
        x = x > 400 ? 200 : x + 3;
        samples[0].screenPosition.x = x;
        EventSystem::Process(samples);
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        double(bench_support::Allocations() - before) / double(frames);
}
BENCHMARK(BM_PointerDragOverPager);

void BM_BuildDrawList(benchmark::State& state) {
    LoadGallery();
    CanvasDrawList list;
    // This first build lets the list gain its storage before counting starts.
    BuildCanvasDrawList(list);
    long before = bench_support::Allocations();
    long frames = 0;
    for (auto _ : state) {
        BuildCanvasDrawList(list);
        benchmark::DoNotOptimize(list.quads.data());
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        double(bench_support::Allocations() - before) / double(frames);
    state.counters["quads"] = double(list.quads.size());
}
BENCHMARK(BM_BuildDrawList);

}  // namespace

BENCHMARK_MAIN();
