// Ray casts through our physics layer against raw Bullet rayTest on the same world (ratio and
// heap allocations per cast as counters), and the cost of a fixed step with 200 dynamic bodies.
#include <benchmark/benchmark.h>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <chrono>

#include "alloc_counter.h"
#include "ray_corridor.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/internal/physics_world_internal.h"
#include "engine/physics/rigidbody.h"

namespace {

using namespace engine;
using Clock = std::chrono::steady_clock;

// Runs two benchmarks on worlds built through the engine's own objects, each between two
// Engine::Reset calls so that neither inherits the other's scene. The ray benchmark sends the same
// 64 corridor rays first through Physics::Raycast and then straight into the Bullet world behind
// it, adding up time per side across rounds. The step benchmark stacks bodies on a floor, lets
// them settle with full engine frames, then times the physics step alone.
void BM_RaycastOursVersusRawBullet(benchmark::State& state) {
    Engine::Reset();
    bench_support::BuildObstacleCorridor();
    btDiscreteDynamicsWorld* world = PhysicsWorld::Get().bullet();
    bench_support::CorridorRays rays;
    const float len = 30;
    long hits = 0;
    double ourSeconds = 0, rawSeconds = 0;
    long ourCasts = 0, rawCasts = 0, ourAllocs = 0;
    for (auto _ : state) {
        // Interleaved rounds, so both sides see the same machine state.
        auto t0 = Clock::now();
        const long before = bench_support::Allocations();
        for (int i = 0; i < 64; ++i) {
            RaycastHit hit;
            hits += Physics::Raycast(rays.origin[i], rays.dir[i], hit, len);
        }
        // Only our loop sits between the two readings, so allocations on the raw side never enter
        // the figure.
        ourAllocs += bench_support::Allocations() - before;
        auto t1 = Clock::now();
        for (int i = 0; i < 64; ++i) {
            btVector3 from = ToBt(rays.origin[i]);
            // Directions are normalized, so scaling by len gives the same 30-unit segment that
            // Physics::Raycast receives as origin, direction and length.
            btVector3 to = ToBt(rays.origin[i] + rays.dir[i] * len);
            btCollisionWorld::ClosestRayResultCallback cb(from, to);
            // The GJK flag replaces Bullet's default sub-simplex convex cast, so changing it
            // shifts the raw side's cost and with it the ratio.
            cb.m_flags = btTriangleRaycastCallback::kF_FilterBackfaces |
                         btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
            world->rayTest(from, to, cb);
            hits += cb.hasHit();
        }
        auto t2 = Clock::now();
        ourSeconds += std::chrono::duration<double>(t1 - t0).count();
        rawSeconds += std::chrono::duration<double>(t2 - t1).count();
        ourCasts += 64;
        rawCasts += 64;
    }
    benchmark::DoNotOptimize(hits);
    state.counters["ours_casts_per_s"] = ourCasts / ourSeconds;
    state.counters["raw_casts_per_s"] = rawCasts / rawSeconds;
    // Above 1 means our layer is faster. With 64 casts taking 80 us here and 64 us raw, the rates
    // are 0.8 and 1.0 million per second, a ratio of 0.8.
    state.counters["ratio_ours_to_raw"] = (ourCasts / ourSeconds) / (rawCasts / rawSeconds);
    state.counters["allocs_per_cast"] = static_cast<double>(ourAllocs) / ourCasts;
    Engine::Reset();
}
BENCHMARK(BM_RaycastOursVersusRawBullet)->Unit(benchmark::kMicrosecond);

void BM_FixedStep200Bodies(benchmark::State& state) {
    Engine::Reset();
    GameObject* floor = GameObject::Create("floor");
    floor->transform()->SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->size = {40, 1, 40};
    for (int i = 0; i < 200; ++i) {
        GameObject* go = GameObject::Create("body");
        // Ten columns, five rows and four layers: i = 137 is column 7, layer 2, row 3, so it
        // starts at (3.5, 2.7, 2). Bodies i and i + 50 share a column and row, one layer apart.
        go->transform()->SetPosition(
            {-7.0f + (i % 10) * 1.5f, 0.5f + (i / 50) * 1.1f, -7.0f + ((i / 10) % 5) * 3.0f});
        // Stacked bodies differ by 50 in index and so have the same parity, which makes each stack
        // all boxes or all spheres.
        if (i % 2)
            go->AddComponent<BoxCollider>();
        else
            go->AddComponent<SphereCollider>();
        go->AddComponent<Rigidbody>();
    }
    // Let the pile settle into a steady state of resting contacts.
    for (int i = 0; i < 50; ++i) Engine::Step(Time::fixedDeltaTime);
    long allocs = 0, steps = 0;
    for (auto _ : state) {
        const long before = bench_support::Allocations();
        // Calls the physics step directly, unlike the settling loop, so the rest of an engine
        // frame stays out of both the time and the allocation count.
        PhysicsWorld::Get().PhysicsStep(Time::fixedDeltaTime);
        allocs += bench_support::Allocations() - before;
        ++steps;
    }
    state.counters["allocs_per_step"] = static_cast<double>(allocs) / steps;
    Engine::Reset();
}
BENCHMARK(BM_FixedStep200Bodies)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
