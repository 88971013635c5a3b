// TriggersToTrigger: the many-to-one relay.
#include "kitbag/triggers/triggers_to_trigger.h"

namespace kitbag {

// Start subscribes one shared Raised to each input that resolves, and Raised passes the signal on
// to the output.
HUSHRUN_REGISTER_TYPE(TriggersToTrigger)

void TriggersToTrigger::Describe(engine::ClassBuilder<TriggersToTrigger>& b) {
    b.Field("input", &TriggersToTrigger::input).Field("output", &TriggersToTrigger::output);
}

void TriggersToTrigger::Start() {
    for (const engine::Ref<SimpleTrigger>& ref : input)
        if (SimpleTrigger* t = ref.Get())
            t->AddCallback(this, Trigger::RaiseFunction::Bind<&TriggersToTrigger::Raised>(this));
}

void TriggersToTrigger::Raised() {
    // Raised takes no argument, so which input fired is not known here.
    if (SimpleTrigger* t = output.Get()) t->Raise(this);
}

}  // namespace kitbag
