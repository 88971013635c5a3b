// TriggerToDespawn: the subscription and the hand-back.
#include "kitbag/triggers/trigger_to_despawn.h"

#include "kitbag/runtime/singleton_pools.h"

namespace kitbag {

HUSHRUN_REGISTER_TYPE(TriggerToDespawn)

void TriggerToDespawn::Describe(engine::ClassBuilder<TriggerToDespawn>& b) {
    b.Field("trigger", &TriggerToDespawn::trigger);
}

void TriggerToDespawn::Start() {
    if (CollisionTrigger* t = trigger.Get())
        t->AddCallback(this, Trigger::RaiseFunction::Bind<&TriggerToDespawn::Raised>(this));
}

void TriggerToDespawn::Raised() {
    CollisionTrigger* t = trigger.Get();
    if (!t) return;
    // Never the despawner's own object, and only what is still awake.
    engine::GameObject* other = t->Target().Get();
    if (other && other != gameObject() && other->activeSelf()) SingletonPools::Delete(other);
}

}  // namespace kitbag
