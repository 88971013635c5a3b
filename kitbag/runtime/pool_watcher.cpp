// PoolWatcher: spawning from the sleeping stacks, preloading and putting objects back.
#include "kitbag/runtime/pool_watcher.h"

#include "engine/core/instantiate.h"
#include "kitbag/runtime/singleton_pools.h"
#include "kitbag/utils/d_log.h"

namespace kitbag {

// Hands out copies of a template, reusing sleeping ones before creating more. Sleeping objects
// wait in stacks keyed by their template's instance ID: Despawn pushes onto a stack and Spawn pops
// from it. Preload makes a copy and sends it straight through Despawn, so a later Spawn can pick
// it up.
HUSHRUN_REGISTER_TYPE(PoolWatcher)

void PoolWatcher::Describe(engine::ClassBuilder<PoolWatcher>& b) {
    b.Field("pool", &PoolWatcher::pool);
}

engine::GameObject* PoolWatcher::GetParentForAlive() {
    if (engine::GameObject* p = defaultParentForAlive.Get()) return p;
    engine::GameObject* p = SingletonPools::GetPoolDefaultParent(pool);
    defaultParentForAlive = p;
    return p;
}

engine::GameObject* PoolWatcher::Spawn(engine::GameObject* prototype,
                                       const engine::Vector3& position,
                                       const engine::Quaternion& rotation) {
    if (!prototype) return nullptr;
    CacheMe* cache = nullptr;
    auto it = asleepCache.find(prototype->GetInstanceID());
    if (it != asleepCache.end() && !it->second.empty()) {
        // The object put to sleep last comes out first. An entry whose reference yields null is
        // dropped, and a new copy is made instead.
        cache = it->second.back().Get();
        it->second.pop_back();
    }
    engine::GameObject* go = nullptr;
    if (!cache) {
        engine::GameObject* parent = GetParentForAlive();
        go = engine::Instantiate(prototype, position, rotation,
                                 parent ? parent->transform() : nullptr);
        if (!go) return nullptr;
        cache = go->GetComponent<CacheMe>();
        // Despawn derives the stack's key from this, so it must be set before the object can go
        // back.
        if (cache) cache->prototype = prototype;
    } else {
        go = cache->gameObject();
        // Moved while still inactive, so whatever runs on activation already finds the new place.
        go->transform()->SetPosition(position);
        go->transform()->SetRotation(rotation);
        cache->SetAsleep(false);
        go->SetActive(true);
    }
    if (cache) cache->OnSpawn();
    return go;
}

void PoolWatcher::Preload(engine::GameObject* prototype) {
    if (!prototype) return;
    engine::GameObject* parent = parentForDead.Get();
    engine::GameObject* go =
        engine::Instantiate(prototype, parent ? parent->transform() : nullptr, false);
    if (!go) return;
    CacheMe* cache = go->GetComponent<CacheMe>();
    if (!cache) {
        engine::Destroy(go);
        DLog::Error("You preloading an object without CacheMe!", DLog::Level::Normal, prototype,
                    "POOL (KB)");
        return;
    }
    cache->prototype = prototype;
    Despawn(cache, true);
}

void PoolWatcher::Despawn(CacheMe* cacheComp, bool despawnCall) {
    // The asleep check makes a repeated Despawn do nothing; without it the object would sit in the
    // stack twice and could be handed to two callers.
    if (!engine::Exists(cacheComp) || cacheComp->IsAsleep()) return;
    // Has to precede SetActive(false), because the hooks are promised an object that is still
    // active.
    if (despawnCall) cacheComp->OnDespawn();
    cacheComp->gameObject()->SetActive(false);
    cacheComp->SetAsleep(true);
    // A template that is being destroyed still supplies its ID here; an object with no template
    // goes under key 0.
    const engine::GameObject* key = cacheComp->prototype.GetEvenIfDestroying();
    asleepCache[key ? key->GetInstanceID() : 0].push_back(cacheComp);
}

void PoolWatcher::Despawn(engine::GameObject* go) {
    if (!go) return;
    Despawn(go->GetComponent<CacheMe>(), true);
}

}  // namespace kitbag
