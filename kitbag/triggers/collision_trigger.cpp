// CollisionTrigger: the payload raise and its state text.
#include "kitbag/triggers/collision_trigger.h"

namespace kitbag {

// Stores the other party and the contact vector of a raise, then walks the subscribers directly.
HUSHRUN_REGISTER_TYPE(CollisionTrigger)

void CollisionTrigger::Raise(const engine::Ref<engine::Behaviour>& author,
                             const engine::Ref<engine::GameObject>& target,
                             const engine::Vector3& normal) {
    // The payload goes in before the walk because callbacks take no arguments and read it through
    // Target and Normal.
    target_ = target;
    normal_ = normal;
    _Raise(author);
}

std::string CollisionTrigger::StateToString() const {
    const engine::GameObject* target = target_.Get();
    return SimpleTrigger::StateToString() + "  " + (target ? target->name : "null") + "  " +
           VectorText(normal_);
}

}  // namespace kitbag
