// TriggerOnAnimationEvent: sits beside an animator whose clips call Activate(n) from their
// events; Activate raises triggers[n]. An index outside the array raises nothing.
#pragma once

#include <vector>

#include "engine/core/class_description.h"
#include "engine/core/component.h"
#include "kitbag/triggers/simple_trigger.h"

namespace kitbag {

class TriggerOnAnimationEvent : public engine::Behaviour {
    HUSHRUN_TYPE(TriggerOnAnimationEvent, engine::Behaviour)

public:
    std::vector<engine::Ref<SimpleTrigger>> triggers;

    void Activate(int n);

    // Fields: triggers. Methods: Activate (int).
    static void Describe(engine::ClassBuilder<TriggerOnAnimationEvent>& b);
};

}  // namespace kitbag
