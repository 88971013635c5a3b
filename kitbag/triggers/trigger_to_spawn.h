// TriggerToSpawn: makes an object from its template through the object pools each time its
// trigger is raised, at its own position and rotation (a pooled template reuses sleeping
// instances), then raises triggerOnSpawn with itself as author. The new object is owned by this
// component's object.
#pragma once

#include "engine/core/class_description.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "kitbag/triggers/simple_trigger.h"

namespace kitbag {

class TriggerToSpawn : public engine::Behaviour {
    HUSHRUN_TYPE(TriggerToSpawn, engine::Behaviour)

public:
    engine::Ref<SimpleTrigger> trigger;
    // The template, usually a prefab path.
    engine::Ref<engine::GameObject> prototype;
    // Raised after each spawn that made an object.
    engine::Ref<SimpleTrigger> triggerOnSpawn;
    // Sleeping copies of a pooled template made at Start, so the first spawns in play reuse them
    // instead of making objects (set it to the most that are out at once).
    int preload = 0;

    void Start() override;
    // The object made, or null without a template or when its pool has no watcher.
    engine::GameObject* Spawn();

    // Fields: trigger, prototype, triggerOnSpawn, preload.
    static void Describe(engine::ClassBuilder<TriggerToSpawn>& b);

private:
    void Raised() { Spawn(); }
};

}  // namespace kitbag
