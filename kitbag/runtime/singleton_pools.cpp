// SingletonPools: the "[GENERATED]" tree, the pool table and Create / Preload / Delete.
#include "kitbag/runtime/singleton_pools.h"

#include "engine/core/instantiate.h"
#include "kitbag/runtime/cache_me.h"

namespace kitbag {

// Routes object creation and deletion either to a pool's watcher or to plain copying and
// destroying, depending on the CacheMe found on the object. OnEnable has to run first, since it
// registers the instance and fills the table that WatcherOf searches. The parent objects are held
// in static handles apart from that table, and are found or created when first asked for.
HUSHRUN_REGISTER_TYPE(SingletonPools)

namespace {

// The remembered parent and path of a pool; null for None and unknown values.
engine::Ref<engine::GameObject>* RememberedParent(Pool pool, const std::string** path) {
    switch (pool) {
        case Pool::Projectiles:
            *path = &SingletonPools::projectilesPath;
            return &SingletonPools::projectilesParent;
        case Pool::Entities:
            *path = &SingletonPools::entitiesPath;
            return &SingletonPools::entitiesParent;
        case Pool::Decals:
            *path = &SingletonPools::decalsPath;
            return &SingletonPools::decalsParent;
        case Pool::Audio:
            *path = &SingletonPools::soundsPath;
            return &SingletonPools::soundsParent;
        case Pool::None:
            break;
    }
    *path = nullptr;
    return nullptr;
}

engine::GameObject* FindOrCreate(const std::string& name) {
    // An object of that name already in the scene is reused, so repeated calls do not pile up
    // duplicates.
    if (engine::GameObject* go = engine::GameObject::Find(name)) return go;
    return engine::GameObject::Create(name);
}

}  // namespace

engine::GameObject* SingletonPools::GetPoolDefaultParent(Pool pool) {
    if (pool == Pool::None) {
        // The handle yields null once its object is gone, and the parent is then looked up or made
        // again.
        if (engine::GameObject* p = defaultParent.Get()) return p;
        engine::GameObject* p = FindOrCreate(defaultPath);
        defaultParent = p;
        return p;
    }
    const std::string* path = nullptr;
    engine::Ref<engine::GameObject>* remembered = RememberedParent(pool, &path);
    if (!remembered) return nullptr;
    if (engine::GameObject* p = remembered->Get()) return p;
    // "[GENERATED]/Projectiles" splits at index 11 into the root "[GENERATED]" and the leaf
    // "Projectiles". Each is looked up by its own name, and the leaf is attached to the root even
    // when it already existed.
    const size_t slash = path->rfind('/');
    engine::GameObject* root = FindOrCreate(path->substr(0, slash));
    engine::GameObject* leaf = FindOrCreate(path->substr(slash + 1));
    leaf->transform()->SetParent(root->transform(), false);
    *remembered = leaf;
    return leaf;
}

engine::GameObject* SingletonPools::CreateNew(const std::string& name) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->transform()->SetParent(GetPoolDefaultParent(Pool::None)->transform(), false);
    return go;
}

engine::GameObject* SingletonPools::Create(engine::GameObject* prototype,
                                           const engine::Vector3& position,
                                           const engine::Quaternion& rotation) {
    return Create(prototype, nullptr, position, rotation);
}

engine::GameObject* SingletonPools::Copy(engine::GameObject* prototype, engine::GameObject* parent,
                                         const engine::Vector3& position,
                                         const engine::Quaternion& rotation) {
    return engine::Instantiate(prototype, position, rotation,
                               parent ? parent->transform() : nullptr);
}

// The template's CacheMe picks the route. Without one, or with pool None, the result is a plain
// copy under the default parent. With a pool and an enabled CacheMe the watcher spawns it; with a
// disabled one it is a fresh copy placed under that pool's alive parent.
engine::GameObject* SingletonPools::Create(engine::GameObject* prototype, engine::GameObject* owner,
                                           const engine::Vector3& position,
                                           const engine::Quaternion& rotation) {
    if (!prototype) return nullptr;
    CacheMe* templateCache = prototype->GetComponent<CacheMe>();
    if (!templateCache)
        return Copy(prototype, GetPoolDefaultParent(Pool::None), position, rotation);
    engine::GameObject* go = nullptr;
    if (templateCache->pool == Pool::None)
        go = Copy(prototype, GetPoolDefaultParent(Pool::None), position, rotation);
    else if (PoolWatcher* watcher = WatcherOf(templateCache->pool))
        go = templateCache->enabled()
                 ? watcher->Spawn(prototype, position, rotation)
                 : Copy(prototype, watcher->GetParentForAlive(), position, rotation);
    // Still null when the template names a pool but no watcher was found for it.
    if (!go) return nullptr;
    if (CacheMe* cache = go->GetComponent<CacheMe>()) {
        // Set on every Create, so a reused instance does not keep the owner of its earlier life.
        // This happens after Spawn returns, so code run inside Spawn cannot rely on this call's
        // owner.
        cache->prototype = prototype;
        cache->owner = owner;
    }
    return go;
}

void SingletonPools::Preload(engine::GameObject* prototype, int amount) {
    if (!prototype) return;
    CacheMe* templateCache = prototype->GetComponent<CacheMe>();
    // These are the templates Create would copy rather than spawn, so sleeping instances of them
    // would never be used.
    if (!templateCache || !templateCache->enabled() || templateCache->pool == Pool::None) return;
    PoolWatcher* watcher = WatcherOf(templateCache->pool);
    if (!watcher) return;
    // An amount of zero or less adds nothing.
    for (int i = 0; i < amount; ++i) watcher->Preload(prototype);
}

void SingletonPools::Delete(engine::GameObject* go) {
    if (!go) return;
    CacheMe* cache = go->GetComponent<CacheMe>();
    // The object's own CacheMe decides here, not its template's, so disabling it on one instance
    // makes Delete destroy that instance.
    if (!cache || cache->pool == Pool::None || !cache->enabled()) {
        engine::Destroy(go);
        return;
    }
    if (PoolWatcher* watcher = WatcherOf(cache->pool)) watcher->Despawn(go);
}

void SingletonPools::AddPool(Pool id, bool reparent) {
    if (!reparent) return;
    GetPoolDefaultParent(Pool::None);
    engine::GameObject* parent = GetPoolDefaultParent(id);
    if (!parent) return;
    PoolWatcher* watcher = parent->AddComponent<PoolWatcher>();
    // The watcher's fields are set only after AddComponent returns, so anything it runs while
    // being added sees pool None.
    watcher->pool = id;
    watcher->parentForDead = parent;
    pools[id] = watcher;
}

void SingletonPools::OnEnable() {
    // Makes this component the instance WatcherOf reads; without it pooled Creates would return
    // null.
    SingletonMono<SingletonPools>::OnEnable();
    for (Pool id : {Pool::Projectiles, Pool::Entities, Pool::Decals, Pool::Audio}) {
        auto it = pools.find(id);
        // AddPool adds a component unconditionally, so this test prevents duplicates. An entry
        // whose watcher was destroyed fails it and is replaced.
        if (it != pools.end() && engine::Exists(it->second)) continue;
        AddPool(id, true);
    }
}

PoolWatcher* SingletonPools::WatcherOf(Pool pool) {
    SingletonPools* service = instance().Get();
    if (!service) return nullptr;
    auto it = service->pools.find(pool);
    // The result can be null even for a listed pool, when its watcher no longer exists, so callers
    // test it.
    return it == service->pools.end() ? nullptr : it->second.Get();
}

}  // namespace kitbag
