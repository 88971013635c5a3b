// Rigid bodies: mass, drag, gravity, kinematic mode, axis locks, velocities and forces. The body
// takes its pose from its transform when added and whenever code moves the transform; after each
// step a dynamic body writes its pose back. It is a Behaviour so that it follows its object's
// activation; disabling it takes the body out of the world like deactivating its object.
//
// Interpolation: physics steps at 50 Hz, frames come at 60 Hz or more, so a body drawn at its
// stepped pose moves in uneven hops and a camera following it judders. An interpolated body's
// transform holds, from the end of the frame's fixed steps to the start of the next frame's, the
// pose blended between its last two stepped poses (so it lags the physics by under one step).
// Update, LateUpdate, cameras and rendering see that smooth pose; FixedUpdate, the physics step
// and contacts see the true one, and `position()` / `rotation()` and every query (ray casts,
// overlaps) always use the true pose. Moving the transform in code, `SetPosition` and
// `SetRotation` are teleports: the blend restarts at the new pose instead of smearing towards it;
// `MovePosition` and `MoveRotation` are blended like the body's own motion.
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/quaternion.h"
#include "engine/core/vector3.h"
#include "engine/physics/physics.h"

namespace engine {

struct BodyState;

// Axis locks, in world axes. Combine with |.
enum class RigidbodyConstraints : uint32_t {
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
    FreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
    FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) & static_cast<uint32_t>(b));
}
constexpr bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<uint32_t>(set) & static_cast<uint32_t>(flag)) != 0;
}

// How a body's transform follows it between physics steps (see the top of this file).
enum class RigidbodyInterpolation : uint8_t {
    None,         // the transform holds the pose of the last step
    Interpolate,  // the transform holds the pose blended between the last two steps
};

class Rigidbody : public Behaviour {
    HUSHRUN_TYPE(Rigidbody, Behaviour)

public:
    Rigidbody();
    ~Rigidbody() override;

    // These fields reach the world before the next step.
    float mass = 1.0f;          // kg, above 0
    float drag = 0.0f;          // linear damping per second
    float angularDrag = 0.05f;  // angular damping per second
    bool useGravity = true;
    // Moved only by its transform or MovePosition; pushes dynamic bodies, is not pushed.
    bool isKinematic = false;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    float maxAngularVelocity;  // rad/s; the project's default (7) unless set
    RigidbodyInterpolation interpolation = RigidbodyInterpolation::None;

    // World-space velocity (m/s) and angular velocity (rad/s).
    Vector3 velocity() const;
    void SetVelocity(const Vector3& v);
    Vector3 angularVelocity() const;
    void SetAngularVelocity(const Vector3& w);

    // The body's pose. Setting it moves the body and its transform at once (a teleport).
    Vector3 position() const;
    void SetPosition(const Vector3& p);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& q);

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    // A force at a world point: the force plus the torque it makes about the centre of mass.
    void AddForceAtPosition(const Vector3& force, const Vector3& position,
                            ForceMode mode = ForceMode::Force);
    // Moves the body to the pose in the next step: a kinematic body sweeps there (pushing what is
    // in the way), a dynamic one is placed there keeping its velocity.
    void MovePosition(const Vector3& p);
    void MoveRotation(const Quaternion& q);

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    void OnEnable() override;
    void OnDisable() override;

    // Velocities and pose are run-time state, not authored.
    static void Describe(ClassBuilder<Rigidbody>& b);

    // Internal: the world's record of this body while it is in the world.
    BodyState* state() const { return state_; }
    void SetState(BodyState* s) { state_ = s; }

private:
    BodyState* state_ = nullptr;
};

}  // namespace engine
