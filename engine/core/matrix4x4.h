// Matrix4x4: column-major 4x4 transforms and projections (m[col * 4 + row], as GL expects).
#pragma once

#include "engine/core/quaternion.h"
#include "engine/core/vector3.h"
#include "engine/core/vector4.h"

namespace engine {

// Transforms act on column vectors: M * v, so A * B applies B first.
//
// Projections follow the GL clip convention: view space looks down -z and depth maps to -1..1.
// Our world looks along +z, so a world-to-camera matrix must flip z (scale (1, 1, -1)) after
// taking the inverse of the camera's transform; WorldToCamera does exactly that.
struct Matrix4x4 {
    float m[16] = {};

    static const Matrix4x4 identity;
    static const Matrix4x4 zero;

    float& operator()(int row, int col) { return m[col * 4 + row]; }
    float operator()(int row, int col) const { return m[col * 4 + row]; }

    Vector4 GetColumn(int col) const {
        return {m[col * 4], m[col * 4 + 1], m[col * 4 + 2], m[col * 4 + 3]};
    }
    Vector4 GetRow(int row) const { return {m[row], m[4 + row], m[8 + row], m[12 + row]}; }
    void SetColumn(int col, const Vector4& v) {
        m[col * 4] = v.x;
        m[col * 4 + 1] = v.y;
        m[col * 4 + 2] = v.z;
        m[col * 4 + 3] = v.w;
    }
    void SetRow(int row, const Vector4& v) {
        m[row] = v.x;
        m[4 + row] = v.y;
        m[8 + row] = v.z;
        m[12 + row] = v.w;
    }

    // Full transform with the divide by w (for projections).
    Vector3 MultiplyPoint(const Vector3& p) const;
    // Affine transform: ignores the bottom row.
    Vector3 MultiplyPoint3x4(const Vector3& p) const;
    // Rotation and scale only, no translation.
    Vector3 MultiplyVector(const Vector3& v) const;

    // The inverse, or the zero matrix when singular.
    Matrix4x4 inverse() const;
    Matrix4x4 transpose() const;
    float determinant() const;
    // True when the top-left 3x3 is a rotation times a scale and the bottom row is (0, 0, 0, 1).
    bool ValidTRS() const;

    // Scales, then rotates, then translates.
    static Matrix4x4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale);
    static Matrix4x4 Translate(const Vector3& v);
    static Matrix4x4 Rotate(const Quaternion& q);
    static Matrix4x4 Scale(const Vector3& v);
    // GL perspective: fov is the vertical field of view in degrees; near and far positive.
    static Matrix4x4 Perspective(float fovDeg, float aspect, float zNear, float zFar);
    // GL orthographic box; near and far are distances along -z.
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear,
                           float zFar);
    // World to GL view space for a camera at position with rotation (its forward is +z).
    static Matrix4x4 WorldToCamera(const Vector3& position, const Quaternion& rotation);
};

inline constexpr Matrix4x4 Matrix4x4::identity{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
inline constexpr Matrix4x4 Matrix4x4::zero{};

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
Vector4 operator*(const Matrix4x4& a, const Vector4& v);
// Exact, component by component.
bool operator==(const Matrix4x4& a, const Matrix4x4& b);
inline bool operator!=(const Matrix4x4& a, const Matrix4x4& b) {
    return !(a == b);
}

}  // namespace engine
