// TriggerToSpawn: the subscription and the spawn through the pools.
#include "kitbag/triggers/trigger_to_spawn.h"

#include "engine/core/transform.h"
#include "kitbag/runtime/singleton_pools.h"

namespace kitbag {

// A raise reaches Spawn through Raised, which drops the returned pointer; code that needs the new
// object calls Spawn itself.
HUSHRUN_REGISTER_TYPE(TriggerToSpawn)

void TriggerToSpawn::Describe(engine::ClassBuilder<TriggerToSpawn>& b) {
    b.Field("trigger", &TriggerToSpawn::trigger)
        .Field("prototype", &TriggerToSpawn::prototype)
        .Field("triggerOnSpawn", &TriggerToSpawn::triggerOnSpawn)
        .Field("preload", &TriggerToSpawn::preload);
    // Data calls the void wrapper Raised under the name "Spawn", so an authored call makes an
    // object just as a raise does.
    b.Method("Spawn", &TriggerToSpawn::Raised);
}

void TriggerToSpawn::Start() {
    if (SimpleTrigger* t = trigger.Get())
        t->AddCallback(this, Trigger::RaiseFunction::Bind<&TriggerToSpawn::Raised>(this));
    if (preload > 0) SingletonPools::Preload(prototype.Get(), preload);
}

engine::GameObject* TriggerToSpawn::Spawn() {
    engine::GameObject* made = SingletonPools::Create(
        prototype.Get(), gameObject(), transform()->position(), transform()->rotation());
    // When the pools return null the raise is skipped, so triggerOnSpawn always stands for a real
    // object.
    if (made)
        if (SimpleTrigger* t = triggerOnSpawn.Get()) t->Raise(this);
    return made;
}

}  // namespace kitbag
