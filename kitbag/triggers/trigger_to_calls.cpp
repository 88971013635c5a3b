// TriggerToCalls: the subscription and the calls.
#include "kitbag/triggers/trigger_to_calls.h"

namespace kitbag {

// Start subscribes Raised to the trigger, and each raise then invokes the authored list; with no
// trigger set, Start subscribes nothing and does not touch the list.
HUSHRUN_REGISTER_TYPE(TriggerToCalls)

void TriggerToCalls::Describe(engine::ClassBuilder<TriggerToCalls>& b) {
    b.Field("trigger", &TriggerToCalls::trigger).Field("calls", &TriggerToCalls::calls);
}

void TriggerToCalls::Start() {
    if (SimpleTrigger* t = trigger.Get())
        t->AddCallback(this, Trigger::RaiseFunction::Bind<&TriggerToCalls::Raised>(this));
}

void TriggerToCalls::Raised() {
    calls.Invoke();
}

}  // namespace kitbag
