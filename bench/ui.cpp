// Canvas per-frame costs on the widget gallery: pointer event dispatch (hit tests and layout)
// and building the draw list, with heap allocations per frame as a counter (steady state: 0).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "engine/core/content.h"
#include "engine/core/engine.h"
#include "engine/core/scene_manager.h"
#include "engine/ui/canvas_draw_list.h"
#include "engine/ui/event_system.h"

// The replacement operators below pair malloc with free on purpose; GCC cannot see that once
// they are inlined into the library's own new/delete pairs.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
std::atomic<long> allocations{0};
}

void* operator new(std::size_t n) {
    ++allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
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
    long before = allocations;
    long frames = 0;
    for (auto _ : state) {
        x = x > 400 ? 200 : x + 3;
        samples[0].screenPosition.x = x;
        EventSystem::Process(samples);
        ++frames;
    }
    state.counters["allocs_per_frame"] = double(allocations - before) / double(frames);
}
BENCHMARK(BM_PointerDragOverPager);

void BM_BuildDrawList(benchmark::State& state) {
    LoadGallery();
    CanvasDrawList list;
    BuildCanvasDrawList(list);
    long before = allocations;
    long frames = 0;
    for (auto _ : state) {
        BuildCanvasDrawList(list);
        benchmark::DoNotOptimize(list.quads.data());
        ++frames;
    }
    state.counters["allocs_per_frame"] = double(allocations - before) / double(frames);
    state.counters["quads"] = double(list.quads.size());
}
BENCHMARK(BM_BuildDrawList);

}  // namespace

BENCHMARK_MAIN();
