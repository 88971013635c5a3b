// TriggerToCalls: makes its authored calls, in order, each time its trigger is raised, so content
// can bind a trigger to any method a class lets data call (a shake's ShakeUp, a changer's
// Increase) without a component for each.
#pragma once

#include "engine/core/class_description.h"
#include "engine/core/component.h"
#include "engine/core/persistent_call.h"
#include "kitbag/triggers/simple_trigger.h"

namespace kitbag {

class TriggerToCalls : public engine::Behaviour {
    HUSHRUN_TYPE(TriggerToCalls, engine::Behaviour)

public:
    engine::Ref<SimpleTrigger> trigger;
    engine::PersistentCallList calls;

    void Start() override;
    void Raised();

    // Fields: trigger, calls.
    static void Describe(engine::ClassBuilder<TriggerToCalls>& b);
};

}  // namespace kitbag
