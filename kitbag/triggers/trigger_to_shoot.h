// TriggerToShoot: shoots bullets from the object pools. Its Vector2 trigger shoots towards the
// trigger's position, its simple trigger straight along +x; the game plane is x, y and a bullet
// is turned about z to face its target. A shot waits for reloadCD, and 1,000 bullets are preloaded
// when it starts so that play copies none. In files "reloadCD" is the cooldown's time in seconds.
#pragma once

#include "engine/core/class_description.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/vector2.h"
#include "kitbag/runtime/cooldown.h"
#include "kitbag/triggers/simple_trigger.h"
#include "kitbag/triggers/vector2_trigger.h"

namespace kitbag {

class TriggerToShoot : public engine::Behaviour {
    HUSHRUN_TYPE(TriggerToShoot, engine::Behaviour)

public:
    // The bullet template.
    engine::Ref<engine::GameObject> bullet;
    // Shoot towards its position.
    engine::Ref<Vector2Trigger> shootTrigger;
    // Shoot straight ahead (+x).
    engine::Ref<SimpleTrigger> simpleTrigger;
    // Raised on each shot.
    engine::Ref<SimpleTrigger> triggerOnShoot;
    Cooldown reloadCD;

    void Start() override;
    void ShootTriggered();
    void ShootTriggeredSimple();
    // A bullet towards targetPosition, or null while reloading or without a bullet template.
    engine::GameObject* Shoot(const engine::Vector2& targetPosition);

    // Fields: bullet, shootTrigger, simpleTrigger, triggerOnShoot, reloadCD (its time).
    static void Describe(engine::ClassBuilder<TriggerToShoot>& b);

private:
    static constexpr int PRELOAD_BULLETS = 1000;
};

}  // namespace kitbag
