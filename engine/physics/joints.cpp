// Joint components: they enter the world when enabled and their bodies are in it.
#include "engine/physics/joints.h"

#include "engine/core/class_description.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/internal/physics_world_internal.h"

namespace engine {

// Puts the joint types within reach of the engine and ties each joint's stay in the physics world
// to its component's life. OnEnable hands the joint to PhysicsWorld, and OnDisable or destruction
// asks for its removal. The world's own record hangs on state_, which joints only store and test
// for null.
HUSHRUN_REGISTER_TYPE(CharacterJoint)
HUSHRUN_REGISTER_TYPE(HingeJoint)

namespace {
[[maybe_unused]] const bool jointDescribed = [] {
    detail::RegisterDescription<Joint>();
    return true;
}();
}  // namespace

void SoftJointLimit::Describe(ClassBuilder<SoftJointLimit>& b) {
    b.Field("limit", &SoftJointLimit::limit);
}

void JointLimits::Describe(ClassBuilder<JointLimits>& b) {
    b.Field("min", &JointLimits::min).Field("max", &JointLimits::max);
}

void Joint::Describe(ClassBuilder<Joint>& b) {
    b.Field("connectedBody", &Joint::connectedBody).Field("anchor", &Joint::anchor);
    b.Field("axis", &Joint::axis).Field("enableCollision", &Joint::enableCollision);
}

void CharacterJoint::Describe(ClassBuilder<CharacterJoint>& b) {
    b.Field("swingAxis", &CharacterJoint::swingAxis);
    b.Field("lowTwistLimit", &CharacterJoint::lowTwistLimit)
        .Field("highTwistLimit", &CharacterJoint::highTwistLimit);
    b.Field("swing1Limit", &CharacterJoint::swing1Limit)
        .Field("swing2Limit", &CharacterJoint::swing2Limit);
}

void HingeJoint::Describe(ClassBuilder<HingeJoint>& b) {
    b.Field("useLimits", &HingeJoint::useLimits).Field("limits", &HingeJoint::limits);
}

Joint::~Joint() {
    // With a null state_ the world is not touched, so destroying a joint that never got a state
    // makes no call.
    if (state_) PhysicsWorld::Get().RemoveJoint(this);
}

void Joint::OnEnable() {
    // A missing Rigidbody only logs a warning; the joint is still passed to AddJoint below.
    if (!GetComponent<Rigidbody>())
        Log::Warning("Joint", "'" + gameObject()->name + "' has a joint but no Rigidbody");
    PhysicsWorld::Get().AddJoint(this);
}

void Joint::OnDisable() {
    PhysicsWorld::Get().RemoveJoint(this);
}

}  // namespace engine
