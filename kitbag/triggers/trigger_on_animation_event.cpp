// TriggerOnAnimationEvent: raising by index.
#include "kitbag/triggers/trigger_on_animation_event.h"

namespace kitbag {

// Turns the integer of an animation event into a raise of the trigger at that position, with this
// component as author, so nothing is raised while it is disabled or inactive.
HUSHRUN_REGISTER_TYPE(TriggerOnAnimationEvent)

void TriggerOnAnimationEvent::Describe(engine::ClassBuilder<TriggerOnAnimationEvent>& b) {
    b.Field("triggers", &TriggerOnAnimationEvent::triggers);
    b.Method("Activate", &TriggerOnAnimationEvent::Activate);
}

void TriggerOnAnimationEvent::Activate(int n) {
    if (n < 0 || static_cast<size_t>(n) >= triggers.size()) return;
    if (SimpleTrigger* t = triggers[static_cast<size_t>(n)].Get()) t->Raise(this);
}

}  // namespace kitbag
