// SingletonPools: the scene's object-pool service. Create makes an object from a template: a
// template with an enabled CacheMe of a pool comes from that pool (a sleeping instance, or a new
// copy), others are plain copies; Delete puts pooled objects back to sleep and destroys the rest.
// Everything it makes is gathered under "[GENERATED]": plain copies directly, pooled ones under
// one child per pool ("[GENERATED]/Projectiles", "/Entities", "/Decals", "/Sounds").
//
// Enabling the service a second time adds no second watcher to a pool that still has one.
// parentTransfer (moving instances between alive and dead parents) is not built; it stays false.
#pragma once

#include <string>
#include <unordered_map>

#include "engine/core/class_description.h"
#include "engine/core/game_object.h"
#include "engine/core/quaternion.h"
#include "engine/core/vector3.h"
#include "kitbag/runtime/pool.h"
#include "kitbag/runtime/pool_watcher.h"
#include "kitbag/runtime/singleton_mono.h"

namespace kitbag {

class SingletonPools : public SingletonMono<SingletonPools> {
    HUSHRUN_TYPE(SingletonPools, SingletonMono<SingletonPools>)

public:
    // The watcher of each pool, filled when the service is enabled.
    std::unordered_map<Pool, engine::Ref<PoolWatcher>> pools;

    static inline const std::string projectilesPath = "[GENERATED]/Projectiles";
    static inline const std::string entitiesPath = "[GENERATED]/Entities";
    static inline const std::string decalsPath = "[GENERATED]/Decals";
    static inline const std::string soundsPath = "[GENERATED]/Sounds";
    static inline const std::string defaultPath = "[GENERATED]";

    // Parents found or made on first use; a new scene makes them anew.
    static inline engine::Ref<engine::GameObject> projectilesParent;
    static inline engine::Ref<engine::GameObject> entitiesParent;
    static inline engine::Ref<engine::GameObject> decalsParent;
    static inline engine::Ref<engine::GameObject> soundsParent;
    static inline engine::Ref<engine::GameObject> defaultParent;

    static inline bool parentTransfer = false;

    // The object that parents a pool's objects ("[GENERATED]" for None); null for a value
    // outside the enumeration.
    static engine::GameObject* GetPoolDefaultParent(Pool pool);
    // A new empty object named `name` under "[GENERATED]".
    static engine::GameObject* CreateNew(const std::string& name);
    // An object made from the template at the pose; null for a null template or a pooled one
    // whose pool has no watcher.
    static engine::GameObject* Create(engine::GameObject* prototype,
                                      const engine::Vector3& position,
                                      const engine::Quaternion& rotation);
    static engine::GameObject* Create(engine::GameObject* prototype, engine::GameObject* owner,
                                      const engine::Vector3& position,
                                      const engine::Quaternion& rotation);
    // `amount` sleeping instances of a poolable template, so later Creates copy nothing.
    static void Preload(engine::GameObject* prototype, int amount);
    // Back to sleep in its pool, or destroyed when it is not pooled.
    static void Delete(engine::GameObject* go);

    // Adds the watcher of pool `id` on the pool's parent (nothing unless reparent).
    void AddPool(Pool id, bool reparent);

    // Registers the instance, then adds the Projectiles, Entities, Decals and Audio pools.
    void OnEnable() override;

    // Nothing authored: the pool table is filled when it is enabled.
    static void Describe(engine::ClassBuilder<SingletonPools>&) {}

private:
    // The watcher of a pool, or null.
    static PoolWatcher* WatcherOf(Pool pool);
    // A plain copy at the pose under `parent`.
    static engine::GameObject* Copy(engine::GameObject* prototype, engine::GameObject* parent,
                                    const engine::Vector3& position,
                                    const engine::Quaternion& rotation);
};

}  // namespace kitbag
