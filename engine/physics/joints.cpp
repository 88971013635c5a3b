// Joint components: they enter the world when enabled and their bodies are in it.
#include "engine/physics/joints.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/physics_world_internal.h"

namespace engine {

HUSHRUN_REGISTER_TYPE(CharacterJoint)
HUSHRUN_REGISTER_TYPE(HingeJoint)

Joint::~Joint() {
    if (state_) PhysicsWorld::Get().RemoveJoint(this);
}

void Joint::OnEnable() {
    if (!GetComponent<Rigidbody>())
        Log::Warning("Joint", "'" + gameObject()->name + "' has a joint but no Rigidbody");
    PhysicsWorld::Get().AddJoint(this);
}

void Joint::OnDisable() {
    PhysicsWorld::Get().RemoveJoint(this);
}

}  // namespace engine
