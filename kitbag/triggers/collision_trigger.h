// CollisionTrigger: a trigger raised by contacts, carrying the other party and a contact vector.
// Its payload raise has no gate: the payload is stored and the subscribers walked whatever the
// author's state.
#pragma once

#include "engine/core/game_object.h"
#include "engine/core/vector3.h"
#include "kitbag/triggers/simple_trigger.h"

namespace kitbag {

class CollisionTrigger : public SimpleTrigger {
    HUSHRUN_TYPE(CollisionTrigger, SimpleTrigger)

public:
    // The other party of the contact of the last raise.
    const engine::Ref<engine::GameObject>& Target() const { return target_; }
    void SetTarget(const engine::Ref<engine::GameObject>& target) { target_ = target; }
    // The contact impulse, or for a trigger volume the offset from the source to the other body.
    const engine::Vector3& Normal() const { return normal_; }
    void SetNormal(const engine::Vector3& normal) { normal_ = normal; }

    using SimpleTrigger::Raise;
    void Raise(const engine::Ref<engine::Behaviour>& author,
               const engine::Ref<engine::GameObject>& target, const engine::Vector3& normal);
    // The simple text, then the target's name ("null" when gone) and Normal.
    std::string StateToString() const override;

private:
    engine::Ref<engine::GameObject> target_;
    engine::Vector3 normal_;
};

}  // namespace kitbag
