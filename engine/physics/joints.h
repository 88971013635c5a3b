// Joints between a body and a connected body (or the world when none): a cone-twist joint for
// ragdoll limbs and a hinge. Anchor and axes are in the local space of the joint's own object;
// the connected body's side is fixed where the two bodies are when the joint enters the world.
// Bodies joined together do not collide with each other.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/vector3.h"

namespace engine {

class Rigidbody;
struct JointState;

struct SoftJointLimit {
    float limit = 0;  // degrees
    static void Describe(ClassBuilder<SoftJointLimit>& b);
};

struct JointLimits {
    float min = 0;  // degrees
    float max = 0;  // degrees
    static void Describe(ClassBuilder<JointLimits>& b);
};

// Base of the joints: needs a Rigidbody on its own object. Changing fields after the joint is in
// the world takes effect when it is re-enabled.
class Joint : public Behaviour {
    HUSHRUN_TYPE(Joint, Behaviour)

public:
    ~Joint() override;

    Ref<Rigidbody> connectedBody;   // empty: joined to the world
    Vector3 anchor;                 // local point of this object the joint turns about
    Vector3 axis = Vector3::right;  // local main axis (twist axis, hinge axis)
    bool enableCollision = false;   // whether the two bodies still collide

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(ClassBuilder<Joint>& b);

    JointState* state() const { return state_; }
    void SetState(JointState* s) { state_ = s; }

private:
    JointState* state_ = nullptr;
};

// Ragdoll joint: twist about `axis` between lowTwistLimit and highTwistLimit, swing of the axis
// within swing1Limit (about swingAxis) and swing2Limit (about the axis normal to both).
class CharacterJoint : public Joint {
    HUSHRUN_TYPE(CharacterJoint, Joint)

public:
    Vector3 swingAxis = Vector3::up;  // local
    SoftJointLimit lowTwistLimit{-20};
    SoftJointLimit highTwistLimit{70};
    SoftJointLimit swing1Limit{40};
    SoftJointLimit swing2Limit{40};

    static void Describe(ClassBuilder<CharacterJoint>& b);
};

// Turns about `axis` only, optionally between limits.min and limits.max.
class HingeJoint : public Joint {
    HUSHRUN_TYPE(HingeJoint, Joint)

public:
    bool useLimits = false;
    JointLimits limits;

    static void Describe(ClassBuilder<HingeJoint>& b);
};

}  // namespace engine
