// TriggerToDespawn: hands the other party of each raise of its collision trigger back to the
// object pools (asleep in its pool when pooled, destroyed otherwise). Filter what counts on the
// TriggerOnCollision that raises it, e.g. with lookForComponent "CacheMe".
#pragma once

#include "engine/core/class_description.h"
#include "engine/core/component.h"
#include "kitbag/triggers/collision_trigger.h"

namespace kitbag {

class TriggerToDespawn : public engine::Behaviour {
    HUSHRUN_TYPE(TriggerToDespawn, engine::Behaviour)

public:
    engine::Ref<CollisionTrigger> trigger;

    void Start() override;
    void Raised();

    // Fields: trigger.
    static void Describe(engine::ClassBuilder<TriggerToDespawn>& b);
};

}  // namespace kitbag
