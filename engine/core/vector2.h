// Vector2: 2D points, directions and sizes (canvas, 2D physics, stick input).
#pragma once

#include <cmath>

#include "engine/core/mathf.h"

namespace engine {

// A plain pair of floats with the arithmetic, measuring and stepping helpers that 2D code needs.
// Operators work per component, and the longer helpers are built from them together with Dot,
// sqrMagnitude and the scalar functions of Mathf. Tests compare squared lengths where they can, so
// a root is taken only when a real length is needed. Near-zero lengths are caught before
// normalising or measuring an angle, so those return zero and not NaN.
struct Vector2 {
    float x = 0.0f, y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x, float y) : x(x), y(y) {}

    // Only declared here, because the class is still incomplete inside its own body; the constexpr
    // definitions follow it.
    static const Vector2 zero;
    static const Vector2 one;
    static const Vector2 up;
    static const Vector2 down;
    static const Vector2 left;
    static const Vector2 right;

    // There is no range check: 0 gives x and every other index gives y.
    float& operator[](int i) { return i == 0 ? x : y; }
    float operator[](int i) const { return i == 0 ? x : y; }

    float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return std::sqrt(x * x + y * y); }
    // Unit length, or zero when the length is not above 1e-5.
    inline Vector2 normalized() const;
    void Normalize() { *this = normalized(); }

    constexpr Vector2& operator+=(const Vector2& o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vector2& operator-=(const Vector2& o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr Vector2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    // Plain float division with no guard, so a zero s gives infinities or NaN.
    constexpr Vector2& operator/=(float s) {
        x /= s;
        y /= s;
        return *this;
    }

    static float Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
    // Unsigned degrees in [0, 180]; 0 when either vector is (nearly) zero.
    static float Angle(const Vector2& from, const Vector2& to);
    // Angle, negative when to lies clockwise from from (a zero cross product counts positive).
    static float SignedAngle(const Vector2& from, const Vector2& to);
    static float Distance(const Vector2& a, const Vector2& b);
    static Vector2 Lerp(const Vector2& a, const Vector2& b, float t);
    static Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t);
    // Steps towards target by at most maxDistanceDelta without passing it.
    static Vector2 MoveTowards(const Vector2& current, const Vector2& target,
                               float maxDistanceDelta);
    // Shortened to maxLength when longer; otherwise unchanged.
    static Vector2 ClampMagnitude(const Vector2& v, float maxLength);
    // Component-wise product.
    static Vector2 Scale(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
    // Turned 90 degrees anticlockwise: (-y, x).
    static Vector2 Perpendicular(const Vector2& v) { return {-v.y, v.x}; }
    // Mirrors direction off the surface with the given (unit) normal.
    static Vector2 Reflect(const Vector2& direction, const Vector2& normal);
    // Works on each axis separately, so the result may equal neither input: (1, 5) and (3, 2) give
    // (1, 2).
    static Vector2 Min(const Vector2& a, const Vector2& b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)};
    }
    static Vector2 Max(const Vector2& a, const Vector2& b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)};
    }
    // The critically damped spring of Mathf::SmoothDamp; the speed cap limits the vector's length.
    static Vector2 SmoothDamp(const Vector2& current, const Vector2& target, Vector2& velocity,
                              float smoothTime, float maxSpeed, float deltaTime);
};

// Inline, so all source files share one object, and constexpr, so it is ready before any dynamic
// initialiser reads it.
inline constexpr Vector2 Vector2::zero{0.0f, 0.0f};
inline constexpr Vector2 Vector2::one{1.0f, 1.0f};
inline constexpr Vector2 Vector2::up{0.0f, 1.0f};
inline constexpr Vector2 Vector2::down{0.0f, -1.0f};
inline constexpr Vector2 Vector2::left{-1.0f, 0.0f};
inline constexpr Vector2 Vector2::right{1.0f, 0.0f};

constexpr Vector2 operator+(const Vector2& a, const Vector2& b) {
    return {a.x + b.x, a.y + b.y};
}
constexpr Vector2 operator-(const Vector2& a, const Vector2& b) {
    return {a.x - b.x, a.y - b.y};
}
constexpr Vector2 operator-(const Vector2& v) {
    return {-v.x, -v.y};
}
constexpr Vector2 operator*(const Vector2& v, float s) {
    return {v.x * s, v.y * s};
}
constexpr Vector2 operator*(float s, const Vector2& v) {
    return {v.x * s, v.y * s};
}
constexpr Vector2 operator/(const Vector2& v, float s) {
    return {v.x / s, v.y / s};
}
// Approximate: the difference is shorter than 1e-5.
inline bool operator==(const Vector2& a, const Vector2& b) {
    // Compares squares to save the root: 1e-10 is 1e-5 squared. Closeness does not chain: a may
    // equal b and b equal c while a differs from c, so don't use this as a key comparison.
    return (a - b).sqrMagnitude() < 1e-10f;
}
inline bool operator!=(const Vector2& a, const Vector2& b) {
    return !(a == b);
}

inline Vector2 Vector2::normalized() const {
    float mag = magnitude();
    // (3, 4) has length 5 and becomes (0.6, 0.8). The threshold keeps tiny lengths out of the
    // division.
    if (mag > 1e-5f) return *this / mag;
    return zero;
}

inline float Vector2::Angle(const Vector2& from, const Vector2& to) {
    // One root of the product gives both lengths multiplied together, so the cut-off below applies
    // to that product and not to each length.
    float den = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (den < 1e-15f) return 0.0f;
    // Rounding can push the quotient slightly past 1, where acos would return NaN.
    float c = Mathf::Clamp(Dot(from, to) / den, -1.0f, 1.0f);
    return std::acos(c) * Mathf::Rad2Deg;
}

inline float Vector2::SignedAngle(const Vector2& from, const Vector2& to) {
    // The sign comes from the 2D cross product. From (1, 0) to (0, 1) it is 1, giving 90; swapped,
    // it is -1, giving -90. Opposite vectors have a zero cross product and so give 180.
    return Angle(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
}

inline float Vector2::Distance(const Vector2& a, const Vector2& b) {
    return (a - b).magnitude();
}

inline Vector2 Vector2::Lerp(const Vector2& a, const Vector2& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

inline Vector2 Vector2::LerpUnclamped(const Vector2& a, const Vector2& b, float t) {
    // A t outside 0 to 1 extrapolates: between 0 and 10, a t of 1.5 gives 15.
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

inline Vector2 Vector2::MoveTowards(const Vector2& current, const Vector2& target,
                                    float maxDistanceDelta) {
    Vector2 to = target - current;
    float sqrDist = to.sqrMagnitude();
    // The zero test must come first, since the step below divides by the distance. The sign of
    // maxDistanceDelta is checked because squaring would hide it; a negative value moves away from
    // the target.
    if (sqrDist == 0.0f ||
        (maxDistanceDelta >= 0.0f && sqrDist <= maxDistanceDelta * maxDistanceDelta))
        return target;
    // From (0, 0) towards (3, 4) with a step of 2, the distance is 5 and the result is (1.2, 1.6).
    return current + to / std::sqrt(sqrDist) * maxDistanceDelta;
}

inline Vector2 Vector2::ClampMagnitude(const Vector2& v, float maxLength) {
    float sqr = v.sqrMagnitude();
    // The root is never zero here, as sqr exceeds a square. For (3, 4) and a maxLength of 2, 25 >
    // 4, so the vector is scaled by 0.4 to (1.2, 1.6).
    if (sqr > maxLength * maxLength) return v * (maxLength / std::sqrt(sqr));
    return v;
}

inline Vector2 Vector2::Reflect(const Vector2& direction, const Vector2& normal) {
    // Removes the part along the normal twice: (1, -1) off (0, 1) has dot -1 and becomes (1, 1). A
    // normal that isn't unit length scales that correction by its squared length.
    return direction - 2.0f * Dot(normal, direction) * normal;
}

}  // namespace engine
