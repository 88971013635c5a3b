// TriggerToPause: the time-scale switch.
#include "kitbag/triggers/trigger_to_pause.h"

#include "engine/core/time.h"

namespace kitbag {

// Each raise runs TimeSwitch, which uses paused to pick the direction and time0 to carry the old
// scale across the pause.
HUSHRUN_REGISTER_TYPE(TriggerToPause)

void TriggerToPause::Describe(engine::ClassBuilder<TriggerToPause>& b) {
    b.Field("trigger", &TriggerToPause::trigger);
}

void TriggerToPause::Start() {
    if (SimpleTrigger* t = trigger.Get())
        t->AddCallback(this, Trigger::RaiseFunction::Bind<&TriggerToPause::TimeSwitch>(this));
}

void TriggerToPause::TimeSwitch() {
    if (paused) {
        engine::Time::timeScale = time0;
        time0 = 1;
    } else {
        // Saved before the zero is written: a scale of 0.5 becomes 0, then returns as 0.5.
        time0 = engine::Time::timeScale;
        engine::Time::timeScale = 0;
    }
    paused = !paused;
}

}  // namespace kitbag
