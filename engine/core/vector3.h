// Vector3: world positions, directions and scales (left-handed, +y up, +z forward).
#pragma once

#include <cmath>

#include "engine/core/mathf.h"
#include "engine/core/vector2.h"

namespace engine {

struct Vector3 {
    float x = 0.0f, y = 0.0f, z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x, float y, float z = 0.0f) : x(x), y(y), z(z) {}
    // A 2D vector lies in the z = 0 plane.
    constexpr Vector3(const Vector2& v) : x(v.x), y(v.y), z(0.0f) {}
    // Dropping z gives the 2D vector.
    constexpr operator Vector2() const { return {x, y}; }

    static const Vector3 zero;
    static const Vector3 one;
    static const Vector3 up;
    static const Vector3 down;
    static const Vector3 left;
    static const Vector3 right;
    static const Vector3 forward;
    static const Vector3 back;

    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

    float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    // Unit length, or zero when the length is not above 1e-5.
    inline Vector3 normalized() const;
    void Normalize() { *this = normalized(); }

    constexpr Vector3& operator+=(const Vector3& o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr Vector3& operator-=(const Vector3& o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr Vector3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    constexpr Vector3& operator/=(float s) {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }

    static float Dot(const Vector3& a, const Vector3& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z;
    }
    // In our left-handed space Cross(right, up) = forward.
    static Vector3 Cross(const Vector3& a, const Vector3& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    // Unsigned degrees in [0, 180]; 0 when either vector is (nearly) zero.
    static float Angle(const Vector3& from, const Vector3& to);
    // Angle signed by which way round axis the turn from from to to goes (zero counts positive).
    static float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
    static float Distance(const Vector3& a, const Vector3& b);
    static Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
    static Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t);
    // Steps towards target by at most maxDistanceDelta without passing it.
    static Vector3 MoveTowards(const Vector3& current, const Vector3& target,
                               float maxDistanceDelta);
    // Shortened to maxLength when longer; otherwise unchanged.
    static Vector3 ClampMagnitude(const Vector3& v, float maxLength);
    // Component-wise product.
    static Vector3 Scale(const Vector3& a, const Vector3& b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z};
    }
    // The part of v along onNormal (which need not be unit); zero for a zero normal.
    static Vector3 Project(const Vector3& v, const Vector3& onNormal);
    // v with its part along planeNormal removed.
    static Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal);
    // Mirrors direction off the surface with the given (unit) normal.
    static Vector3 Reflect(const Vector3& direction, const Vector3& normal);
    static Vector3 Min(const Vector3& a, const Vector3& b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
    }
    static Vector3 Max(const Vector3& a, const Vector3& b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
    }
    // Turns direction and blends length together; t is clamped. Opposite vectors turn about
    // an arbitrary perpendicular.
    static Vector3 Slerp(const Vector3& a, const Vector3& b, float t);
    static Vector3 SlerpUnclamped(const Vector3& a, const Vector3& b, float t);
    // Turns current towards target by at most maxRadiansDelta and changes its length by at most
    // maxMagnitudeDelta, never passing target.
    static Vector3 RotateTowards(const Vector3& current, const Vector3& target,
                                 float maxRadiansDelta, float maxMagnitudeDelta);
    // The critically damped spring of Mathf::SmoothDamp; the speed cap limits the vector's length.
    static Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity,
                              float smoothTime, float maxSpeed, float deltaTime);
};

inline constexpr Vector3 Vector3::zero{0.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::one{1.0f, 1.0f, 1.0f};
inline constexpr Vector3 Vector3::up{0.0f, 1.0f, 0.0f};
inline constexpr Vector3 Vector3::down{0.0f, -1.0f, 0.0f};
inline constexpr Vector3 Vector3::left{-1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::right{1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::forward{0.0f, 0.0f, 1.0f};
inline constexpr Vector3 Vector3::back{0.0f, 0.0f, -1.0f};

constexpr Vector3 operator+(const Vector3& a, const Vector3& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
constexpr Vector3 operator-(const Vector3& a, const Vector3& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
constexpr Vector3 operator-(const Vector3& v) {
    return {-v.x, -v.y, -v.z};
}
constexpr Vector3 operator*(const Vector3& v, float s) {
    return {v.x * s, v.y * s, v.z * s};
}
constexpr Vector3 operator*(float s, const Vector3& v) {
    return {v.x * s, v.y * s, v.z * s};
}
constexpr Vector3 operator/(const Vector3& v, float s) {
    return {v.x / s, v.y / s, v.z / s};
}
// Approximate: the difference is shorter than 1e-5.
inline bool operator==(const Vector3& a, const Vector3& b) {
    return (a - b).sqrMagnitude() < 1e-10f;
}
inline bool operator!=(const Vector3& a, const Vector3& b) {
    return !(a == b);
}

inline Vector3 Vector3::normalized() const {
    float mag = magnitude();
    if (mag > 1e-5f) return *this / mag;
    return zero;
}

inline float Vector3::Angle(const Vector3& from, const Vector3& to) {
    float den = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (den < 1e-15f) return 0.0f;
    float c = Mathf::Clamp(Dot(from, to) / den, -1.0f, 1.0f);
    return std::acos(c) * Mathf::Rad2Deg;
}

inline float Vector3::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

inline float Vector3::Distance(const Vector3& a, const Vector3& b) {
    return (a - b).magnitude();
}

inline Vector3 Vector3::Lerp(const Vector3& a, const Vector3& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

inline Vector3 Vector3::LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

inline Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target,
                                    float maxDistanceDelta) {
    Vector3 to = target - current;
    float sqrDist = to.sqrMagnitude();
    if (sqrDist == 0.0f ||
        (maxDistanceDelta >= 0.0f && sqrDist <= maxDistanceDelta * maxDistanceDelta))
        return target;
    return current + to / std::sqrt(sqrDist) * maxDistanceDelta;
}

inline Vector3 Vector3::ClampMagnitude(const Vector3& v, float maxLength) {
    float sqr = v.sqrMagnitude();
    if (sqr > maxLength * maxLength) return v * (maxLength / std::sqrt(sqr));
    return v;
}

inline Vector3 Vector3::Project(const Vector3& v, const Vector3& onNormal) {
    float sqr = Dot(onNormal, onNormal);
    if (sqr < 1e-15f) return zero;
    return onNormal * (Dot(v, onNormal) / sqr);
}

inline Vector3 Vector3::ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
    return v - Project(v, planeNormal);
}

inline Vector3 Vector3::Reflect(const Vector3& direction, const Vector3& normal) {
    return direction - 2.0f * Dot(normal, direction) * normal;
}

}  // namespace engine
