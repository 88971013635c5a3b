// TriggerToPause: each raise of its trigger toggles the game between paused (time scale 0) and
// running, restoring the time scale that was in force when it paused.
#pragma once

#include "engine/core/class_description.h"
#include "engine/core/component.h"
#include "kitbag/triggers/simple_trigger.h"

namespace kitbag {

class TriggerToPause : public engine::Behaviour {
    HUSHRUN_TYPE(TriggerToPause, engine::Behaviour)

public:
    engine::Ref<SimpleTrigger> trigger;
    bool paused = false;
    // The time scale to restore when running again.
    float time0 = 1;

    void Start() override;
    // Pauses or resumes.
    void TimeSwitch();

    // Fields: trigger.
    static void Describe(engine::ClassBuilder<TriggerToPause>& b);
};

}  // namespace kitbag
