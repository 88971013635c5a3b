// TriggerOnTimer: raises a trigger once its elapsed time (scaled) passes its period, then starts
// again when looping or stops. The overshoot is dropped, and the period is read every frame.
// Both times are references so a display or another component can share them.
#pragma once

#include "engine/core/class_description.h"
#include "engine/core/component.h"
#include "kitbag/triggers/simple_trigger.h"
#include "kitbag/variables/float_reference.h"

namespace kitbag {

class TriggerOnTimer : public engine::Behaviour {
    HUSHRUN_TYPE(TriggerOnTimer, engine::Behaviour)

public:
    engine::Ref<SimpleTrigger> trigger;
    // The timer runs only while this is true.
    bool activated = true;
    // Start again after each raise.
    bool loop = false;
    // The period in seconds.
    FloatReference time;
    // Seconds elapsed in the current period.
    FloatReference timer;

    void Update() override;
    // Runs again from zero.
    void ResetTimer();
    // A new object "TA_<trigger name>" with a timer raising ST every `time` seconds (once unless
    // `loop`).
    static TriggerOnTimer* CreateNew(SimpleTrigger* ST, float time, bool loop);

    // Fields: trigger, activated, loop, time, timer.
    static void Describe(engine::ClassBuilder<TriggerOnTimer>& b);
};

}  // namespace kitbag
