// TriggerToDestroy: orders, the count-down and the destruction.
#include "kitbag/triggers/trigger_to_destroy.h"

#include <algorithm>

#include "engine/core/time.h"
#include "kitbag/utils/d_log.h"

namespace kitbag {

// Orders from Start and from the trigger meet in DestructCommand, which keeps the sooner deadline.
// Update counts that deadline down in scaled time, so a time scale of 0 holds it still, and calls
// Destruct once it falls below zero.
HUSHRUN_REGISTER_TYPE(TriggerToDestroy)

void TriggerToDestroy::Describe(engine::ClassBuilder<TriggerToDestroy>& b) {
    b.Field("triggerToDestroy", &TriggerToDestroy::triggerToDestroy)
        .Field("triggerOnDestruction", &TriggerToDestroy::triggerOnDestruction)
        .Field("target", &TriggerToDestroy::target)
        .Field("onStart", &TriggerToDestroy::onStart)
        .Field("self", &TriggerToDestroy::self)
        .Field("delayFromTrigger", &TriggerToDestroy::delayFromTrigger)
        .Field("delayFromStart", &TriggerToDestroy::delayFromStart);
}

void TriggerToDestroy::Start() {
    // Must come before the onStart order: set afterwards, it would wipe out the delay that order
    // has just stored.
    destructionTimer = NEVER;
    if (onStart) DestructCommand(false);
    if (SimpleTrigger* t = triggerToDestroy.Get())
        t->AddCallback(this, Trigger::RaiseFunction::Bind<&TriggerToDestroy::Triggered>(this));
}

void TriggerToDestroy::Triggered() {
    DestructCommand(true);
}

void TriggerToDestroy::DestructCommand(bool fromTrigger) {
    const float delay = fromTrigger ? delayFromTrigger.Value() : delayFromStart.Value();
    // With 3 s left, an order of 5 s leaves 3 and an order of 1 s shortens it to 1.
    destructionTimer = std::min(destructionTimer, delay);
    if (destructionTimer < engine::Time::fixedDeltaTime * 0.5f) Destruct();
}

void TriggerToDestroy::Update() {
    destructionTimer -= engine::Time::deltaTime;
    // The countdown stays negative after Destruct, and this component outlives the call, for good
    // when target is another object. Without the flag each later frame would raise and destroy
    // again.
    if (destructionTimer < 0 && !destructed) Destruct();
}

void TriggerToDestroy::Destruct() {
    if (SimpleTrigger* t = triggerOnDestruction.Get()) t->Raise(this);
    if (DLog::Writes(DLog::Level::Verbose))
        DLog::Log("Destruction of " + name + " is triggered.", DLog::Level::Verbose, this,
                  "DESTRUCTION (KB)");
    engine::GameObject* victim = target.Get();
    engine::Destroy(victim ? victim : gameObject(), TARGET_DELAY);
    destructed = true;
}

}  // namespace kitbag
