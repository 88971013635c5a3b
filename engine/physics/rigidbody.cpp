// Rigidbody: the component's face onto its Bullet body.
#include "engine/physics/rigidbody.h"

#include "engine/core/class_description.h"
#include "engine/core/game_object.h"
#include "engine/physics/internal/physics_world_internal.h"

namespace engine {

// Passes velocities, forces and teleports from game code to the Bullet body that the physics world
// keeps for a component, and reads its motion back. Enabling adds the body and disabling removes
// it; in between, methods reach it through BodyOf. Without a body, the getters return zero or the
// transform's pose, and the force and velocity setters do nothing. Those setters also ignore
// kinematic bodies, and call SyncBodyFields before touching Bullet. MovePosition and MoveRotation
// instead leave a request in the shared BodyState for the next step.
HUSHRUN_REGISTER_TYPE(Rigidbody)

void Rigidbody::Describe(ClassBuilder<Rigidbody>& b) {
    using C = RigidbodyConstraints;
    b.Flags<C>({{"None", C::None},
                {"FreezePositionX", C::FreezePositionX},
                {"FreezePositionY", C::FreezePositionY},
                {"FreezePositionZ", C::FreezePositionZ},
                {"FreezeRotationX", C::FreezeRotationX},
                {"FreezeRotationY", C::FreezeRotationY},
                {"FreezeRotationZ", C::FreezeRotationZ},
                {"FreezePosition", C::FreezePosition},
                {"FreezeRotation", C::FreezeRotation},
                {"FreezeAll", C::FreezeAll}});
    b.Field("mass", &Rigidbody::mass).Field("drag", &Rigidbody::drag);
    b.Field("angularDrag", &Rigidbody::angularDrag).Field("useGravity", &Rigidbody::useGravity);
    b.Field("isKinematic", &Rigidbody::isKinematic).Field("constraints", &Rigidbody::constraints);
    b.Field("maxAngularVelocity", &Rigidbody::maxAngularVelocity);
    b.Enum<RigidbodyInterpolation>({{"None", RigidbodyInterpolation::None},
                                    {"Interpolate", RigidbodyInterpolation::Interpolate}});
    b.Field("interpolation", &Rigidbody::interpolation);
}

namespace {
// A record can exist while its body is out of the world, so both are tested and callers must
// handle null.
btRigidBody* BodyOf(const Rigidbody* rb) {
    BodyState* s = rb->state();
    return s && s->inWorld ? s->body.get() : nullptr;
}
// Bullet's setLinearVelocity applies no linear factor itself, so direct velocity writes are masked
// here: with a factor of (1, 0, 1), (3, 4, 5) becomes (3, 0, 5).
Vector3 Masked(const btRigidBody& b, const Vector3& v) {
    return Vector3::Scale(v, FromBt(b.getLinearFactor()));
}
}  // namespace

// The default is copied at construction, so changing it later does not reach existing components.
Rigidbody::Rigidbody() : maxAngularVelocity(PhysicsWorld::Get().defaultMaxAngularVelocity) {}

Rigidbody::~Rigidbody() {
    if (state_) PhysicsWorld::Get().RemoveBody(this);
}

void Rigidbody::OnEnable() {
    PhysicsWorld::Get().AddBody(this);
}

void Rigidbody::OnDisable() {
    PhysicsWorld::Get().RemoveBody(this);
}

Vector3 Rigidbody::velocity() const {
    btRigidBody* b = BodyOf(this);
    return b ? FromBt(b->getLinearVelocity()) : Vector3::zero;
}

void Rigidbody::SetVelocity(const Vector3& v) {
    btRigidBody* b = BodyOf(this);
    if (!b || isKinematic) return;
    // The sync must come before Masked, which reads the body's linear factor.
    PhysicsWorld::Get().SyncBodyFields(*state_);
    b->setLinearVelocity(ToBt(Masked(*b, v)));
    // Setting zero does not wake a sleeping body.
    if (v.sqrMagnitude() > 0) b->activate(true);
}

Vector3 Rigidbody::angularVelocity() const {
    btRigidBody* b = BodyOf(this);
    return b ? FromBt(b->getAngularVelocity()) : Vector3::zero;
}

void Rigidbody::SetAngularVelocity(const Vector3& w) {
    btRigidBody* b = BodyOf(this);
    if (!b || isKinematic) return;
    PhysicsWorld::Get().SyncBodyFields(*state_);
    // Masking comes before the cap so that locked axes use up none of it: with x locked and a cap
    // of 7, (24, 7, 0) becomes (0, 7, 0) and stays whole.
    Vector3 v = Vector3::Scale(w, FromBt(b->getAngularFactor()));
    // A negative maximum counts as 0; otherwise its square would pass as a positive limit and the
    // scaling below would reverse the spin.
    const float cap = std::max(0.0f, maxAngularVelocity);
    if (v.sqrMagnitude() > cap * cap) v = v.normalized() * cap;
    b->setAngularVelocity(ToBt(v));
    if (v.sqrMagnitude() > 0) b->activate(true);
}

Vector3 Rigidbody::position() const {
    btRigidBody* b = BodyOf(this);
    return b ? FromBt(b->getWorldTransform().getOrigin()) : transform()->position();
}

void Rigidbody::SetPosition(const Vector3& p) {
    transform()->SetPosition(p);
    if (btRigidBody* b = BodyOf(this)) {
        btTransform pose = b->getWorldTransform();
        pose.setOrigin(ToBt(p));
        b->setWorldTransform(pose);
        // Bullet keeps this second pose for its own interpolation, so it has to jump along with
        // the real one.
        b->setInterpolationWorldTransform(pose);
        b->activate(true);
        state_->lastPosition = transform()->position();
        // A teleport: the blend restarts here.
        state_->prevPosition = state_->stepPosition = p;
        // Refreshes the broadphase box at once, so that queries made before the next step find the
        // body at its new place.
        PhysicsWorld::Get().bullet()->updateSingleAabb(b);
    }
}

Quaternion Rigidbody::rotation() const {
    btRigidBody* b = BodyOf(this);
    return b ? FromBt(b->getWorldTransform().getRotation()) : transform()->rotation();
}

void Rigidbody::SetRotation(const Quaternion& q) {
    transform()->SetRotation(q);
    if (btRigidBody* b = BodyOf(this)) {
        btTransform pose = b->getWorldTransform();
        pose.setRotation(ToBt(transform()->rotation()));
        b->setWorldTransform(pose);
        b->setInterpolationWorldTransform(pose);
        b->activate(true);
        state_->lastRotation = transform()->rotation();
        // Both ends of the blend get the value read back from the transform, the same one the body
        // was given, so no turn is smeared in.
        state_->prevRotation = state_->stepRotation = transform()->rotation();
        PhysicsWorld::Get().bullet()->updateSingleAabb(b);
    }
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    btRigidBody* b = BodyOf(this);
    if (!b || isKinematic) return;
    PhysicsWorld::Get().SyncBodyFields(*state_);
    switch (mode) {
        case ForceMode::Force:
            b->applyCentralForce(ToBt(force));
            break;
        case ForceMode::Acceleration:
            // Bullet divides the force by the mass when it integrates, so multiplying first
            // cancels it: 3 m/s² on a 2 kg body is passed as 6 N.
            b->applyCentralForce(ToBt(force * mass));
            break;
        case ForceMode::Impulse:
            b->applyCentralImpulse(ToBt(force));
            break;
        case ForceMode::VelocityChange:
            // Bullet's force and impulse calls apply the linear factor themselves; this direct
            // write must mask its own change.
            b->setLinearVelocity(b->getLinearVelocity() + ToBt(Masked(*b, force)));
            break;
    }
    b->activate(true);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    btRigidBody* b = BodyOf(this);
    if (!b || isKinematic) return;
    PhysicsWorld::Get().SyncBodyFields(*state_);
    const btVector3 t = ToBt(torque);
    const btVector3 factor = b->getAngularFactor();
    switch (mode) {
        case ForceMode::Force:
            b->applyTorque(t);
            break;
        case ForceMode::Impulse:
            b->applyTorqueImpulse(t);
            break;
        case ForceMode::Acceleration:
            // Spread over the step like a force: scale by the inertia so dw = t dt.
            b->applyTorque(b->getInvInertiaTensorWorld().inverse() * t);
            break;
        case ForceMode::VelocityChange:
            b->setAngularVelocity(b->getAngularVelocity() + t * factor);
            break;
    }
    b->activate(true);
}

// The offset is taken from the true pose, not the blended transform. A force of (0, 0, 10) at
// offset (2, 0, 0) gives a torque of (0, -20, 0). The mass-independent modes become Impulse or
// Force for the torque, because AddTorque would otherwise read it as a change of spin and leave
// out the inertia.
void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode) {
    AddForce(force, mode);
    Vector3 r = position - this->position();
    Vector3 torque = Vector3::Cross(r, force);
    // The torque of a velocity change scales with mass like an impulse's does.
    if (mode == ForceMode::VelocityChange || mode == ForceMode::Acceleration) torque *= mass;
    AddTorque(torque, mode == ForceMode::VelocityChange ? ForceMode::Impulse
                      : mode == ForceMode::Acceleration ? ForceMode::Force
                                                        : mode);
}

void Rigidbody::MovePosition(const Vector3& p) {
    if (!state_) {
        transform()->SetPosition(p);
        return;
    }
    // Only the latest target is kept, so a second call before the step replaces the first.
    state_->hasMovePosition = true;
    state_->movePosition = p;
}

void Rigidbody::MoveRotation(const Quaternion& q) {
    if (!state_) {
        transform()->SetRotation(q);
        return;
    }
    state_->hasMoveRotation = true;
    state_->moveRotation = q;
}

void Rigidbody::Sleep() {
    if (btRigidBody* b = BodyOf(this)) {
        if (isKinematic) return;
        // Velocities are cleared first so that the body does not resume its old motion when woken.
        b->setLinearVelocity(btVector3(0, 0, 0));
        b->setAngularVelocity(btVector3(0, 0, 0));
        b->setActivationState(ISLAND_SLEEPING);
    }
}

void Rigidbody::WakeUp() {
    if (btRigidBody* b = BodyOf(this)) b->activate(true);
}

bool Rigidbody::IsSleeping() const {
    btRigidBody* b = BodyOf(this);
    return b && b->getActivationState() == ISLAND_SLEEPING;
}

}  // namespace engine
