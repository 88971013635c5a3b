// Quaternion: rotations (x, y, z, w) in our left-handed, degree-based world.
#pragma once

#include "engine/core/vector3.h"

namespace engine {

struct Quaternion {
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 1.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}

    static const Quaternion identity;

    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }

    // Turns first about z, then x, then y, each about the fixed world axes (degrees):
    // Euler(x, y, z) = AngleAxis(y, up) * AngleAxis(x, right) * AngleAxis(z, forward).
    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(const Vector3& euler) { return Euler(euler.x, euler.y, euler.z); }
    // One Euler triple for this rotation, each angle in [0, 360); the pitch (x) comes out in
    // [0, 90] or [270, 360). Straight up or down the roll (z) reads 0 and the yaw takes it all.
    Vector3 eulerAngles() const;

    // angle degrees about axis (need not be unit); identity for a zero axis.
    static Quaternion AngleAxis(float angle, const Vector3& axis);
    // The angle in [0, 360] and unit axis; (1, 0, 0) when the angle is zero.
    void ToAngleAxis(float& angle, Vector3& axis) const;
    // Looks along forward with up as near to upwards as it can be. Identity for a zero forward;
    // when forward is parallel to up, the plain turn from +z to forward.
    static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3::up);
    // The shortest turn taking direction from onto direction to.
    static Quaternion FromToRotation(const Vector3& from, const Vector3& to);

    // Spherical interpolation the short way round; t clamped.
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    // Component-wise blend the short way round, normalised; t clamped.
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    // Turns from towards to by at most maxDegreesDelta.
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to,
                                    float maxDegreesDelta);

    static Quaternion Inverse(const Quaternion& q);
    static float Dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // Degrees between two rotations, in [0, 180]; 0 when they are within rounding of each other.
    static float Angle(const Quaternion& a, const Quaternion& b);

    // Unit length; identity when the length is (nearly) zero.
    Quaternion normalized() const;
    void Normalize() { *this = normalized(); }
};

inline constexpr Quaternion Quaternion::identity{0.0f, 0.0f, 0.0f, 1.0f};

// a * b rotates by b first, then by a.
constexpr Quaternion operator*(const Quaternion& a, const Quaternion& b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
            a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Rotates the vector (q is taken to be unit).
constexpr Vector3 operator*(const Quaternion& q, const Vector3& v) {
    Vector3 u{q.x, q.y, q.z};
    Vector3 t = 2.0f * Vector3{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
    Vector3 ut{u.y * t.z - u.z * t.y, u.z * t.x - u.x * t.z, u.x * t.y - u.y * t.x};
    return v + q.w * t + ut;
}

// Approximate: the same rotation with the same sign, dot above 0.999999.
inline bool operator==(const Quaternion& a, const Quaternion& b) {
    return Quaternion::Dot(a, b) > 0.999999f;
}
inline bool operator!=(const Quaternion& a, const Quaternion& b) {
    return !(a == b);
}

}  // namespace engine
