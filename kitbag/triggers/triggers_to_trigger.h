// TriggersToTrigger: a many-to-one relay; a raise of any `input` raises `output` with the relay as
// author. A trigger listed twice is subscribed once (the second subscription replaces the first).
#pragma once

#include <vector>

#include "engine/core/class_description.h"
#include "engine/core/component.h"
#include "kitbag/triggers/simple_trigger.h"

namespace kitbag {

class TriggersToTrigger : public engine::Behaviour {
    HUSHRUN_TYPE(TriggersToTrigger, engine::Behaviour)

public:
    std::vector<engine::Ref<SimpleTrigger>> input;
    engine::Ref<SimpleTrigger> output;

    void Start() override;
    void Raised();

    // Fields: input, output.
    static void Describe(engine::ClassBuilder<TriggersToTrigger>& b);
};

}  // namespace kitbag
