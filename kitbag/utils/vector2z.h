// Vector2z: a direction or point in the world's horizontal plane (x and z, the world's y being 0).
#pragma once

#include <string>
#include <string_view>

#include "engine/core/vector2.h"
#include "engine/core/vector3.h"

namespace kitbag {

// Unlike the engine's vectors, normalising has no guard: a zero vector gives NaN components.
// The conversions are implicit, as they are meant to be used freely: a Vector2 (x, y) becomes
// (x, z = y), a Vector3 drops its y, and a Vector2z becomes the Vector3 (x, 0, z).
struct Vector2z {
    float x = 0.0f, z = 0.0f;

    constexpr Vector2z() = default;
    constexpr Vector2z(float x, float z) : x(x), z(z) {}
    constexpr Vector2z(const engine::Vector2& v) : x(v.x), z(v.y) {}  // NOLINT: implicit
    constexpr Vector2z(const engine::Vector3& v) : x(v.x), z(v.z) {}  // NOLINT: implicit
    constexpr operator engine::Vector3() const { return {x, 0.0f, z}; }

    static const Vector2z& zero;
    static const Vector2z& one;
    static const Vector2z& up;  // (0, 1): towards +z
    static const Vector2z& down;
    static const Vector2z& left;
    static const Vector2z& right;
    static const Vector2z& positiveInfinity;
    static const Vector2z& negativeInfinity;

    float sqrMagnitude() const { return x * x + z * z; }
    float magnitude() const;
    // Divides by magnitude with no check for zero.
    void Normalize();
    Vector2z normalized() const;

    // b t + a (1 - t); t is not clamped.
    static Vector2z Lerp(const Vector2z& a, const Vector2z& b, float t);
    static float Dot(const Vector2z& a, const Vector2z& b) { return a.x * b.x + a.z * b.z; }
    // a.x b.z - a.z b.x
    static float Cross(const Vector2z& a, const Vector2z& b) { return a.x * b.z - a.z * b.x; }

    // "(x, z)" with one decimal each (ties rounded away from zero), invariant decimal point.
    std::string ToString() const;
    // "(x, z)" with each component formatted by a numeric format: "F<n>" fixed with n decimals
    // (n up to 99, ties away from zero; "F" alone is two), "E<n>" scientific, "G" or "R" (or "")
    // the shortest text that reads back exactly. Any other format is treated as "G".
    std::string ToString(std::string_view format) const;

private:
    static const Vector2z zeroVector;
    static const Vector2z oneVector;
    static const Vector2z upVector;
    static const Vector2z downVector;
    static const Vector2z leftVector;
    static const Vector2z rightVector;
    static const Vector2z positiveInfinityVector;
    static const Vector2z negativeInfinityVector;
};

constexpr Vector2z operator+(const Vector2z& a, const Vector2z& b) {
    return {a.x + b.x, a.z + b.z};
}
constexpr Vector2z operator-(const Vector2z& a, const Vector2z& b) {
    return {a.x - b.x, a.z - b.z};
}
// Component-wise.
constexpr Vector2z operator*(const Vector2z& a, const Vector2z& b) {
    return {a.x * b.x, a.z * b.z};
}
constexpr Vector2z operator/(const Vector2z& a, const Vector2z& b) {
    return {a.x / b.x, a.z / b.z};
}
constexpr Vector2z operator-(const Vector2z& v) {
    return {-v.x, -v.z};
}
constexpr Vector2z operator*(const Vector2z& v, float d) {
    return {v.x * d, v.z * d};
}
constexpr Vector2z operator*(float d, const Vector2z& v) {
    return {v.x * d, v.z * d};
}
constexpr Vector2z operator/(const Vector2z& v, float d) {
    return {v.x / d, v.z / d};
}

}  // namespace kitbag
