// Object pools: a pooled spawn and despawn against a plain Instantiate and DestroyImmediate of
// the same small hierarchy (a root and two children), with heap allocations per cycle counted.
// The ratio benchmark times both over the same batch and reports plain time over pooled time.
#include <benchmark/benchmark.h>

#include <chrono>

#include "alloc_counter.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/instantiate.h"
#include "engine/core/scene_manager.h"
#include "kitbag/runtime/cache_me.h"
#include "kitbag/runtime/singleton_pools.h"

namespace {

using engine::GameObject;

// A detached template: a root with two children, pooled when `pool` is not None.
GameObject* MakeTemplate(kitbag::Pool pool) {
    GameObject* root = GameObject::Create("Shell", engine::Scene());
    if (pool != kitbag::Pool::None) root->AddComponent<kitbag::CacheMe>()->pool = pool;
    for (const char* name : {"Trail", "Spark"})
        GameObject::Create(name, engine::Scene())->transform()->SetParent(root->transform());
    return root;
}

void FreshScene() {
    engine::Engine::Reset();
    engine::SceneManager::CreateScene("bench");
    GameObject::Create("services")->AddComponent<kitbag::SingletonPools>();
}

const engine::Vector3 AT(1, 2, 3);

void BM_PooledSpawnDespawn(benchmark::State& state) {
    FreshScene();
    GameObject* t = MakeTemplate(kitbag::Pool::Projectiles);
    kitbag::SingletonPools::Preload(t, 16);
    // One warm cycle so the stacks have their capacity.
    kitbag::SingletonPools::Delete(
        kitbag::SingletonPools::Create(t, AT, engine::Quaternion::identity));
    const long before = bench_support::Allocations();
    for (auto _ : state) {
        GameObject* go = kitbag::SingletonPools::Create(t, AT, engine::Quaternion::identity);
        benchmark::DoNotOptimize(go);
        kitbag::SingletonPools::Delete(go);
    }
    state.counters["allocs_per_cycle"] =
        static_cast<double>(bench_support::Allocations() - before) /
        static_cast<double>(state.iterations());
    engine::Engine::Reset();
}
BENCHMARK(BM_PooledSpawnDespawn);

void BM_InstantiateDestroy(benchmark::State& state) {
    FreshScene();
    GameObject* t = MakeTemplate(kitbag::Pool::None);
    const long before = bench_support::Allocations();
    for (auto _ : state) {
        GameObject* go = engine::Instantiate(t, AT, engine::Quaternion::identity);
        benchmark::DoNotOptimize(go);
        engine::DestroyImmediate(go);
    }
    state.counters["allocs_per_cycle"] =
        static_cast<double>(bench_support::Allocations() - before) /
        static_cast<double>(state.iterations());
    engine::Engine::Reset();
}
BENCHMARK(BM_InstantiateDestroy);

// Both paths over the same batch of cycles per iteration.
void BM_PlainOverPooledRatio(benchmark::State& state) {
    constexpr int BATCH = 200;
    FreshScene();
    GameObject* pooled = MakeTemplate(kitbag::Pool::Projectiles);
    GameObject* plain = MakeTemplate(kitbag::Pool::None);
    kitbag::SingletonPools::Preload(pooled, 16);
    using Clock = std::chrono::steady_clock;
    Clock::duration pooledTime{}, plainTime{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (int i = 0; i < BATCH; ++i)
            kitbag::SingletonPools::Delete(
                kitbag::SingletonPools::Create(pooled, AT, engine::Quaternion::identity));
        const auto t1 = Clock::now();
        for (int i = 0; i < BATCH; ++i)
            engine::DestroyImmediate(engine::Instantiate(plain, AT, engine::Quaternion::identity));
        const auto t2 = Clock::now();
        pooledTime += t1 - t0;
        plainTime += t2 - t1;
    }
    const double cycles = static_cast<double>(state.iterations()) * BATCH;
    state.counters["pooled_ns_per_cycle"] =
        std::chrono::duration<double, std::nano>(pooledTime).count() / cycles;
    state.counters["plain_ns_per_cycle"] =
        std::chrono::duration<double, std::nano>(plainTime).count() / cycles;
    state.counters["plain_over_pooled"] = std::chrono::duration<double>(plainTime).count() /
                                          std::chrono::duration<double>(pooledTime).count();
    engine::Engine::Reset();
}
BENCHMARK(BM_PlainOverPooledRatio);

}  // namespace

BENCHMARK_MAIN();
