// Vector4: homogeneous points and four-float values (matrix columns, shader parameters).
#pragma once

#include <cmath>

#include "engine/core/mathf.h"
#include "engine/core/vector3.h"

namespace engine {

// Holds four floats and treats them alike, so w counts in lengths, dot products, blends and
// comparisons just as x, y and z do. Vector3 converts both ways implicitly: going in sets w to 0,
// coming out drops it. The compound assignments are free functions built on the binary operators,
// so a change to + or * carries over to += and *=.
struct Vector4 {
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 0.0f;

    constexpr Vector4() = default;
    // Leaving out w gives 0, a direction; a homogeneous point that a matrix should translate needs
    // w = 1 passed in.
    constexpr Vector4(float x, float y, float z, float w = 0.0f) : x(x), y(y), z(z), w(w) {}
    // A direction: w = 0.
    constexpr Vector4(const Vector3& v) : x(v.x), y(v.y), z(v.z), w(0.0f) {}
    // Dropping w gives the 3D vector (no divide).
    constexpr operator Vector3() const { return {x, y, z}; }

    static const Vector4 zero;
    static const Vector4 one;

    // Indices 0, 1 and 2 pick x, y and z; any other value lands on w.
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }

    float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // Unit length, or zero when the length is not above 1e-5.
    Vector4 normalized() const {
        float mag = magnitude();
        // w is scaled too: (0, 3, 0, 4) has length 5 and becomes (0, 0.6, 0, 0.8).
        if (mag > 1e-5f) return {x / mag, y / mag, z / mag, w / mag};
        return {};
    }

    static float Dot(const Vector4& a, const Vector4& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    static Vector4 LerpUnclamped(const Vector4& a, const Vector4& b, float t) {
        // A t outside 0..1 extrapolates: from 2 to 6, t = 1.5 gives 8.
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                a.w + (b.w - a.w) * t};
    }
    static Vector4 Lerp(const Vector4& a, const Vector4& b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static Vector4 Scale(const Vector4& a, const Vector4& b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
    }
};

// Defined outside the struct because a constexpr member of type Vector4 needs the complete type;
// inline lets several source files include the header.
inline constexpr Vector4 Vector4::zero{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Vector4 Vector4::one{1.0f, 1.0f, 1.0f, 1.0f};

constexpr Vector4 operator+(const Vector4& a, const Vector4& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}
constexpr Vector4 operator-(const Vector4& a, const Vector4& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}
constexpr Vector4 operator-(const Vector4& v) {
    return {-v.x, -v.y, -v.z, -v.w};
}
constexpr Vector4 operator*(const Vector4& v, float s) {
    return {v.x * s, v.y * s, v.z * s, v.w * s};
}
constexpr Vector4 operator*(float s, const Vector4& v) {
    return v * s;
}
constexpr Vector4 operator/(const Vector4& v, float s) {
    return {v.x / s, v.y / s, v.z / s, v.w / s};
}
constexpr Vector4& operator+=(Vector4& a, const Vector4& b) {
    return a = a + b;
}
constexpr Vector4& operator-=(Vector4& a, const Vector4& b) {
    return a = a - b;
}
constexpr Vector4& operator*=(Vector4& a, float s) {
    return a = a * s;
}
constexpr Vector4& operator/=(Vector4& a, float s) {
    return a = a / s;
}
// Approximate: the difference is shorter than 1e-5.
inline bool operator==(const Vector4& a, const Vector4& b) {
    // Compares squares to spare the root: 1e-5 squared is 1e-10.
    return (a - b).sqrMagnitude() < 1e-10f;
}
inline bool operator!=(const Vector4& a, const Vector4& b) {
    return !(a == b);
}

}  // namespace engine
