// TriggerToDestroy: destroys its target (or its own object) some time after an order: when its
// trigger is raised (after delayFromTrigger) or when it starts (after delayFromStart, with
// onStart). An earlier order is never postponed by a later one. A delay below half a physics
// step destroys at once, inside the order. Destruction raises triggerOnDestruction and removes the
// object 0.02 s later.
#pragma once

#include "engine/core/class_description.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "kitbag/triggers/simple_trigger.h"
#include "kitbag/variables/float_reference.h"

namespace kitbag {

class TriggerToDestroy : public engine::Behaviour {
    HUSHRUN_TYPE(TriggerToDestroy, engine::Behaviour)

public:
    engine::Ref<SimpleTrigger> triggerToDestroy;
    engine::Ref<SimpleTrigger> triggerOnDestruction;
    // Seconds from an order to the destruction.
    FloatReference delayFromTrigger;
    FloatReference delayFromStart;
    // What to destroy; its own object when empty.
    engine::Ref<engine::GameObject> target;
    // Order the destruction when it starts.
    bool onStart = false;
    // Authored; nothing depends on it.
    bool self = false;

    // Seconds left until the destruction; 1e9 means no order yet.
    float destructionTimer = NEVER;
    bool destructed = false;

    void Start() override;
    void Update() override;

    // Fields: triggerToDestroy, triggerOnDestruction, target, onStart, self and the two delays.
    static void Describe(engine::ClassBuilder<TriggerToDestroy>& b);

private:
    static constexpr float NEVER = 1000000000.0f;
    static constexpr float TARGET_DELAY = 0.02f;

    void Triggered();
    void DestructCommand(bool fromTrigger);
    void Destruct();
};

}  // namespace kitbag
