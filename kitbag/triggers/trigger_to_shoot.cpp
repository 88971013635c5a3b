// TriggerToShoot: subscriptions, the preload and the shot.
#include "kitbag/triggers/trigger_to_shoot.h"

#include <cmath>

#include "engine/core/mathf.h"
#include "engine/core/quaternion.h"
#include "kitbag/runtime/singleton_pools.h"
#include "kitbag/utils/d_log.h"

namespace kitbag {

// Both triggers end in Shoot: one passes its own position, the other a point beside the shooter.
// Shoot tests the cooldown, then the template, takes a bullet from the pools, raises
// triggerOnShoot and starts the cooldown again.
HUSHRUN_REGISTER_TYPE(TriggerToShoot)

namespace {
constexpr const char* SHOOT_TAG = "SHOOT (KB)";
}

void TriggerToShoot::Describe(engine::ClassBuilder<TriggerToShoot>& b) {
    b.Field("bullet", &TriggerToShoot::bullet)
        .Field("shootTrigger", &TriggerToShoot::shootTrigger)
        .Field("simpleTrigger", &TriggerToShoot::simpleTrigger)
        .Field("triggerOnShoot", &TriggerToShoot::triggerOnShoot);
    // A property rather than a field, so data reads and writes only the cooldown's time and not
    // the whole Cooldown.
    b.Property(
        "reloadCD", [](const TriggerToShoot& t) { return t.reloadCD.time; },
        [](TriggerToShoot& t, float time) { t.reloadCD.time = time; });
}

void TriggerToShoot::Start() {
    if (Vector2Trigger* t = shootTrigger.Get())
        t->AddCallback(this, Trigger::RaiseFunction::Bind<&TriggerToShoot::ShootTriggered>(this));
    if (SimpleTrigger* t = simpleTrigger.Get())
        t->AddCallback(this,
                       Trigger::RaiseFunction::Bind<&TriggerToShoot::ShootTriggeredSimple>(this));
    SingletonPools::Preload(bullet.Get(), PRELOAD_BULLETS);
}

void TriggerToShoot::ShootTriggered() {
    if (Vector2Trigger* t = shootTrigger.Get()) Shoot(t->Position());
}

void TriggerToShoot::ShootTriggeredSimple() {
    const engine::Vector3 p = transform()->position();
    // With y unchanged, Shoot computes atan2(0, 1), an angle of 0, whatever way the object itself
    // is turned.
    Shoot(engine::Vector2(p.x + 1, p.y));
}

engine::GameObject* TriggerToShoot::Shoot(const engine::Vector2& targetPosition) {
    if (!reloadCD.Ready()) return nullptr;
    engine::GameObject* prototype = bullet.Get();
    // Leaving here skips reloadCD.Set(), so an attempt without a template does not use up the
    // cooldown.
    if (!prototype) {
        DLog::Error("There is no bullet for " + name, DLog::Level::Verbose, this, SHOOT_TAG);
        return nullptr;
    }
    const engine::Vector3 own = transform()->position();
    // atan2 takes y first and covers all four quadrants, even with no x difference: from (0, 0), a
    // target at (0, 2) gives 90 degrees and one at (-1, 0) gives 180.
    const float angle =
        std::atan2(targetPosition.y - own.y, targetPosition.x - own.x) * engine::Mathf::Rad2Deg;
    engine::GameObject* shot =
        SingletonPools::Create(prototype, own, engine::Quaternion::Euler(0, 0, angle));
    if (SimpleTrigger* t = triggerOnShoot.Get()) t->Raise(this);
    if (DLog::Writes(DLog::Level::UltraVerbose))
        DLog::Log((shot ? shot->name : std::string("null")) + "was shooted by " + name,
                  DLog::Level::UltraVerbose, this, SHOOT_TAG);
    reloadCD.Set();
    return shot;
}

}  // namespace kitbag
