// Vector3's longer pieces: spherical interpolation, turning towards a target, smooth damp.
#include "engine/core/vector3.h"

#include "engine/core/internal/smooth_damp_internal.h"

namespace engine {

namespace {

// A unit axis to turn dir (unit) about towards other (unit); any perpendicular when they are
// parallel or opposite.
Vector3 TurnAxis(const Vector3& dir, const Vector3& other) {
    Vector3 axis = Vector3::Cross(dir, other);
    if (axis.sqrMagnitude() > 1e-12f) return axis.normalized();
    axis = Vector3::Cross(dir, Vector3::up);
    if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(dir, Vector3::right);
    return axis.normalized();
}

// Turns the unit vector dir by angle radians about a unit axis perpendicular to it.
Vector3 TurnAbout(const Vector3& dir, const Vector3& axis, float angle) {
    return dir * std::cos(angle) + Vector3::Cross(axis, dir) * std::sin(angle);
}

}  // namespace

Vector3 Vector3::Slerp(const Vector3& a, const Vector3& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector3 Vector3::SlerpUnclamped(const Vector3& a, const Vector3& b, float t) {
    float magA = a.magnitude();
    float magB = b.magnitude();
    if (magA < 1e-5f || magB < 1e-5f) return LerpUnclamped(a, b, t);
    Vector3 dirA = a / magA;
    Vector3 dirB = b / magB;
    float angle = std::acos(Mathf::Clamp(Dot(dirA, dirB), -1.0f, 1.0f));
    Vector3 dir = TurnAbout(dirA, TurnAxis(dirA, dirB), angle * t);
    return dir * (magA + (magB - magA) * t);
}

Vector3 Vector3::RotateTowards(const Vector3& current, const Vector3& target, float maxRadiansDelta,
                               float maxMagnitudeDelta) {
    float magC = current.magnitude();
    float magT = target.magnitude();
    if (magC < 1e-5f || magT < 1e-5f) return MoveTowards(current, target, maxMagnitudeDelta);
    Vector3 dirC = current / magC;
    Vector3 dirT = target / magT;
    float angle = std::acos(Mathf::Clamp(Dot(dirC, dirT), -1.0f, 1.0f));
    Vector3 dir =
        angle <= maxRadiansDelta ? dirT : TurnAbout(dirC, TurnAxis(dirC, dirT), maxRadiansDelta);
    return dir * Mathf::MoveTowards(magC, magT, maxMagnitudeDelta);
}

Vector3 Vector3::SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity,
                            float smoothTime, float maxSpeed, float deltaTime) {
    return detail::SmoothDampVector(current, target, velocity, smoothTime, maxSpeed, deltaTime);
}

}  // namespace engine
