// TriggerToTriggers: the one-to-many relay.
#include "kitbag/triggers/trigger_to_triggers.h"

namespace kitbag {

// Start subscribes Raised to the input once, and each later call walks the outputs in list order.
HUSHRUN_REGISTER_TYPE(TriggerToTriggers)

void TriggerToTriggers::Describe(engine::ClassBuilder<TriggerToTriggers>& b) {
    b.Field("input", &TriggerToTriggers::input).Field("output", &TriggerToTriggers::output);
}

void TriggerToTriggers::Start() {
    if (SimpleTrigger* t = input.Get())
        t->AddCallback(this, Trigger::RaiseFunction::Bind<&TriggerToTriggers::Raised>(this));
}

void TriggerToTriggers::Raised() {
    // Output references are resolved on each raise, so one that yields null is skipped and the
    // rest still fire.
    for (const engine::Ref<SimpleTrigger>& ref : output)
        if (SimpleTrigger* t = ref.Get()) t->Raise(this);
}

}  // namespace kitbag
