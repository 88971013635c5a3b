// DDraw.Raycast against a plain Physics::Raycast on the same world: time ratio and heap
// allocations per cast, with the late-frame pass that draws and retires the filed lines counted
// on DDraw's side. The cost per filed line at 100 and 1000 lines a frame. And ten seconds of paused
// play (time scale 0) drawing 100 rays a frame: the last frame's cost against the first's, and the
// records still held at the end.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "alloc_counter.h"
#include "ray_corridor.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/debug_draw.h"
#include "kitbag/utils/d_draw.h"

namespace {

using namespace engine;
using Clock = std::chrono::steady_clock;
constexpr int kRays = bench_support::CorridorRays::kCount;

void BM_DDrawRaycastVersusPlain(benchmark::State& state) {
    Engine::Reset();
    SceneManager::CreateScene("bench");
    auto* draw = GameObject::Create("ddraw")->AddComponent<kitbag::DDraw>();
    Engine::Step();
    bench_support::BuildObstacleCorridor();
    Time::deltaTime = 1.0f / 60.0f;
    const bench_support::CorridorRays rays;
    const Vector3* origin = rays.origin;
    const Vector3* dir = rays.dir;
    const float len = 30;
    const int mask = LayerMask::kDefaultRaycastLayers;
    long hits = 0, casts = 0, ddrawAllocs = 0, plainAllocs = 0;
    double ddrawSeconds = 0, plainSeconds = 0;
    for (auto _ : state) {
        // Interleaved rounds, so both sides see the same machine state.
        const long a0 = bench_support::Allocations();
        auto t0 = Clock::now();
        for (int i = 0; i < kRays; ++i) {
            RaycastHit hit;
            hits += kitbag::DDraw::Raycast(origin[i], dir[i], hit, len, mask);
        }
        // One frame's pass: draws every filed line once and retires the ones of the last frame.
        draw->LateUpdate();
        auto t1 = Clock::now();
        const long a1 = bench_support::Allocations();
        for (int i = 0; i < kRays; ++i) {
            RaycastHit hit;
            hits += Physics::Raycast(origin[i], dir[i], hit, len, mask);
        }
        auto t2 = Clock::now();
        const long a2 = bench_support::Allocations();
        ddrawAllocs += a1 - a0;
        plainAllocs += a2 - a1;
        // The engine's own line list would be pruned by its render phase; keep it bounded.
        Debug::Clear();
        ddrawSeconds += std::chrono::duration<double>(t1 - t0).count();
        plainSeconds += std::chrono::duration<double>(t2 - t1).count();
        casts += kRays;
    }
    benchmark::DoNotOptimize(hits);
    state.counters["ddraw_ns_per_cast"] = ddrawSeconds * 1e9 / casts;
    state.counters["plain_ns_per_cast"] = plainSeconds * 1e9 / casts;
    state.counters["ratio_ddraw_to_plain"] = ddrawSeconds / plainSeconds;
    state.counters["ddraw_allocs_per_cast"] = static_cast<double>(ddrawAllocs) / casts;
    state.counters["plain_allocs_per_cast"] = static_cast<double>(plainAllocs) / casts;
    Engine::Reset();
}
BENCHMARK(BM_DDrawRaycastVersusPlain)->Unit(benchmark::kMicrosecond);

// Filing and retiring cost per line at normal speed, for 100 and 1000 lines a frame: flat when
// both are O(1) per line (the 1000 case against the 100 one is the scaling ratio).
void BM_DDrawFilingPerLine(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    Engine::Reset();
    SceneManager::CreateScene("bench");
    auto* draw = GameObject::Create("ddraw")->AddComponent<kitbag::DDraw>();
    Engine::Step();
    Time::deltaTime = Time::unscaledDeltaTime = 1.0f / 60.0f;
    long filed = 0;
    for (auto _ : state) {
        for (int i = 0; i < lines; ++i)
            kitbag::DDraw::DrawLine(Vector3::zero, Vector3(static_cast<float>(i), 1, 0));
        draw->LateUpdate();
        Debug::Clear();
        filed += lines;
    }
    state.counters["ns_per_line"] = benchmark::Counter(
        static_cast<double>(filed), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    Engine::Reset();
}
BENCHMARK(BM_DDrawFilingPerLine)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_DDrawPausedTenSeconds(benchmark::State& state) {
    constexpr int kFrames = 600, kRaysPerFrame = 100;
    const bench_support::CorridorRays rays;
    double firstSeconds = 0, lastSeconds = 0;
    size_t records = 0;
    for (auto _ : state) {
        Engine::Reset();
        SceneManager::CreateScene("bench");
        auto* draw = GameObject::Create("ddraw")->AddComponent<kitbag::DDraw>();
        bench_support::BuildObstacleCorridor();
        Time::timeScale = 0;
        long hits = 0;
        for (int frame = 0; frame < kFrames; ++frame) {
            auto t0 = Clock::now();
            for (int i = 0; i < kRaysPerFrame; ++i) {
                const int r = (frame + i) % kRays;
                RaycastHit hit;
                hits += kitbag::DDraw::Raycast(rays.origin[r], rays.dir[r], hit, 30.0f,
                                               LayerMask::kDefaultRaycastLayers);
            }
            Engine::Step(1.0 / 60);
            const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
            if (frame == 0) firstSeconds = seconds;
            // The last frames, averaged, so one slow scheduling slice does not decide it.
            if (frame >= kFrames - 10) lastSeconds += seconds / 10;
        }
        benchmark::DoNotOptimize(hits);
        records = Debug::lines().size() +
                  static_cast<size_t>(std::count_if(draw->objects.begin(), draw->objects.end(),
                                                    [](auto* o) { return o != nullptr; }));
    }
    state.counters["first_frame_ms"] = firstSeconds * 1e3;
    state.counters["frame_ms_after_10s"] = lastSeconds * 1e3;
    state.counters["ratio_last_to_first"] = lastSeconds / firstSeconds;
    state.counters["records_after_10s"] = static_cast<double>(records);
    Engine::Reset();
}
BENCHMARK(BM_DDrawPausedTenSeconds)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
