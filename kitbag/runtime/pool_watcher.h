// PoolWatcher: one pool's keeper, on the pool's parent object ("[GENERATED]/Projectiles" ...).
// It hands out sleeping instances of a template last in, first out, and makes a new copy only
// when none sleeps. Sleeping instances stay where they are, deactivated; the pool never shrinks
// and never destroys.
//
// Despawning an object that is already asleep does nothing, so a double delete cannot hand the
// same object out twice.
#pragma once

#include <unordered_map>
#include <vector>

#include "engine/core/class_description.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/quaternion.h"
#include "engine/core/vector3.h"
#include "kitbag/runtime/cache_me.h"
#include "kitbag/runtime/pool.h"

namespace kitbag {

class PoolWatcher : public engine::Behaviour {
    HUSHRUN_TYPE(PoolWatcher, engine::Behaviour)

public:
    // The pool it serves.
    Pool pool = Pool::None;
    // Where new instances are created; found once, then remembered.
    engine::Ref<engine::GameObject> defaultParentForAlive;
    // Where preloaded instances are created: the watcher's own object.
    engine::Ref<engine::GameObject> parentForDead;
    // Sleeping instances per template (by the template's instance id), most recent last.
    std::unordered_map<int, std::vector<engine::Ref<CacheMe>>> asleepCache;

    engine::GameObject* GetParentForAlive();
    // A sleeping instance of the template woken at the pose, or a new copy; its CacheMe is told.
    engine::GameObject* Spawn(engine::GameObject* prototype, const engine::Vector3& position,
                              const engine::Quaternion& rotation);
    // One more sleeping instance of the template (it gets an OnDespawn before its first spawn).
    void Preload(engine::GameObject* prototype);
    // Puts the object to sleep on its template's stack; tells it first when despawnCall is set.
    void Despawn(CacheMe* cacheComp, bool despawnCall);
    void Despawn(engine::GameObject* go);

    // Fields: pool.
    static void Describe(engine::ClassBuilder<PoolWatcher>& b);
};

}  // namespace kitbag
