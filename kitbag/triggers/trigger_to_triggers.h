// TriggerToTriggers: a one-to-many relay; each raise of `input` raises every `output`, in order,
// with the relay as author.
#pragma once

#include <vector>

#include "engine/core/class_description.h"
#include "engine/core/component.h"
#include "kitbag/triggers/simple_trigger.h"

namespace kitbag {

class TriggerToTriggers : public engine::Behaviour {
    HUSHRUN_TYPE(TriggerToTriggers, engine::Behaviour)

public:
    engine::Ref<SimpleTrigger> input;
    std::vector<engine::Ref<SimpleTrigger>> output;

    void Start() override;
    void Raised();

    // Fields: input, output.
    static void Describe(engine::ClassBuilder<TriggerToTriggers>& b);
};

}  // namespace kitbag
