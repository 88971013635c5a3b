// Matrix4x4 products, inverse and the transform and projection builders.
#include "engine/core/matrix4x4.h"

#include <cmath>

namespace engine {

// Vectors are columns on the right, so a * b applies b first and then a. The sums go into a
// separate result, so either operand may also be the assignment's destination.
Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += a(row, k) * b(k, col);
            r(row, col) = sum;
        }
    }
    return r;
}

Vector4 operator*(const Matrix4x4& a, const Vector4& v) {
    return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z + a(0, 3) * v.w,
            a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z + a(1, 3) * v.w,
            a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z + a(2, 3) * v.w,
            a(3, 0) * v.x + a(3, 1) * v.y + a(3, 2) * v.z + a(3, 3) * v.w};
}

// Compares exactly, with no tolerance, so two matrices reached by different arithmetic may differ.
// A NaN element makes a matrix unequal even to itself.
bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
    for (int i = 0; i < 16; ++i)
        if (a.m[i] != b.m[i]) return false;
    return true;
}

Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const {
    // The w of 1 brings in the translation column. Dividing by the resulting w completes a
    // projection; for an affine matrix w stays 1 and the divide changes nothing.
    Vector4 r = *this * Vector4{p.x, p.y, p.z, 1.0f};
    float invW = 1.0f / r.w;
    return {r.x * invW, r.y * invW, r.z * invW};
}

// Ignores the bottom row and skips the divide, so it agrees with MultiplyPoint only when that row
// is 0, 0, 0, 1.
Vector3 Matrix4x4::MultiplyPoint3x4(const Vector3& p) const {
    const Matrix4x4& a = *this;
    return {a(0, 0) * p.x + a(0, 1) * p.y + a(0, 2) * p.z + a(0, 3),
            a(1, 0) * p.x + a(1, 1) * p.y + a(1, 2) * p.z + a(1, 3),
            a(2, 0) * p.x + a(2, 1) * p.y + a(2, 2) * p.z + a(2, 3)};
}

// Leaves out the translation column, since moving the origin must not change a direction. Scale
// still applies, so the length can change.
Vector3 Matrix4x4::MultiplyVector(const Vector3& v) const {
    const Matrix4x4& a = *this;
    return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z,
            a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z,
            a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z};
}

Matrix4x4 Matrix4x4::transpose() const {
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) r(row, col) = (*this)(col, row);
    return r;
}

namespace {

// The 2x2 minors of the top two and bottom two rows, shared by the determinant and inverse.
struct Minors {
    // s comes from rows 0 and 1, c from rows 2 and 3. In both, indices 0 to 5 stand for the column
    // pairs 01, 02, 03, 12, 13 and 23; the formulas below depend on that order.
    float s[6], c[6];
};

Minors MinorsOf(const Matrix4x4& a) {
    Minors n;
    n.s[0] = a(0, 0) * a(1, 1) - a(1, 0) * a(0, 1);
    n.s[1] = a(0, 0) * a(1, 2) - a(1, 0) * a(0, 2);
    n.s[2] = a(0, 0) * a(1, 3) - a(1, 0) * a(0, 3);
    n.s[3] = a(0, 1) * a(1, 2) - a(1, 1) * a(0, 2);
    n.s[4] = a(0, 1) * a(1, 3) - a(1, 1) * a(0, 3);
    n.s[5] = a(0, 2) * a(1, 3) - a(1, 2) * a(0, 3);
    n.c[5] = a(2, 2) * a(3, 3) - a(3, 2) * a(2, 3);
    n.c[4] = a(2, 1) * a(3, 3) - a(3, 1) * a(2, 3);
    n.c[3] = a(2, 1) * a(3, 2) - a(3, 1) * a(2, 2);
    n.c[2] = a(2, 0) * a(3, 3) - a(3, 0) * a(2, 3);
    n.c[1] = a(2, 0) * a(3, 2) - a(3, 0) * a(2, 2);
    n.c[0] = a(2, 0) * a(3, 1) - a(3, 0) * a(2, 1);
    return n;
}

// Laplace expansion along the top two rows: each s is paired with the c that covers the other two
// columns, so the indices in each product add up to 5. The signs follow from the column order.
float DeterminantOf(const Minors& n) {
    return n.s[0] * n.c[5] - n.s[1] * n.c[4] + n.s[2] * n.c[3] + n.s[3] * n.c[2] - n.s[4] * n.c[1] +
           n.s[5] * n.c[0];
}

}  // namespace

float Matrix4x4::determinant() const {
    return DeterminantOf(MinorsOf(*this));
}

Matrix4x4 Matrix4x4::inverse() const {
    const Matrix4x4& a = *this;
    Minors n = MinorsOf(a);
    float det = DeterminantOf(n);
    // Only a determinant of exactly zero or a non-finite one counts as having no inverse, and the
    // zero matrix signals it. A tiny determinant such as 1e-30 still goes through.
    if (det == 0.0f || !std::isfinite(det)) return zero;
    const float* s = n.s;
    const float* c = n.c;
    Matrix4x4 r;
    // Fills in the adjugate, the transposed cofactors, reusing the 2x2 minors. Columns 0 and 1 use
    // c, and columns 2 and 3 use s, so a changed sign or index breaks just one element.
    r(0, 0) = a(1, 1) * c[5] - a(1, 2) * c[4] + a(1, 3) * c[3];
    r(0, 1) = -a(0, 1) * c[5] + a(0, 2) * c[4] - a(0, 3) * c[3];
    r(0, 2) = a(3, 1) * s[5] - a(3, 2) * s[4] + a(3, 3) * s[3];
    r(0, 3) = -a(2, 1) * s[5] + a(2, 2) * s[4] - a(2, 3) * s[3];
    r(1, 0) = -a(1, 0) * c[5] + a(1, 2) * c[2] - a(1, 3) * c[1];
    r(1, 1) = a(0, 0) * c[5] - a(0, 2) * c[2] + a(0, 3) * c[1];
    r(1, 2) = -a(3, 0) * s[5] + a(3, 2) * s[2] - a(3, 3) * s[1];
    r(1, 3) = a(2, 0) * s[5] - a(2, 2) * s[2] + a(2, 3) * s[1];
    r(2, 0) = a(1, 0) * c[4] - a(1, 1) * c[2] + a(1, 3) * c[0];
    r(2, 1) = -a(0, 0) * c[4] + a(0, 1) * c[2] - a(0, 3) * c[0];
    r(2, 2) = a(3, 0) * s[4] - a(3, 1) * s[2] + a(3, 3) * s[0];
    r(2, 3) = -a(2, 0) * s[4] + a(2, 1) * s[2] - a(2, 3) * s[0];
    r(3, 0) = -a(1, 0) * c[3] + a(1, 1) * c[1] - a(1, 2) * c[0];
    r(3, 1) = a(0, 0) * c[3] - a(0, 1) * c[1] + a(0, 2) * c[0];
    r(3, 2) = -a(3, 0) * s[3] + a(3, 1) * s[1] - a(3, 2) * s[0];
    r(3, 3) = a(2, 0) * s[3] - a(2, 1) * s[1] + a(2, 2) * s[0];
    // For a diagonal of 2, 2, 2, 1 the determinant is 8 and r(0, 0) is 4 before this step, 0.5
    // after it.
    float invDet = 1.0f / det;
    for (float& v : r.m) v *= invDet;
    return r;
}

// Checks for an affine matrix whose three axes are non-zero and mutually perpendicular. Handedness
// is not tested, so a mirrored matrix passes.
bool Matrix4x4::ValidTRS() const {
    const Matrix4x4& a = *this;
    // Compared exactly; a matrix from Perspective fails here because its bottom row is 0, 0, -1,
    // 0.
    if (a(3, 0) != 0.0f || a(3, 1) != 0.0f || a(3, 2) != 0.0f || a(3, 3) != 1.0f) return false;
    Vector3 cols[3] = {GetColumn(0), GetColumn(1), GetColumn(2)};
    for (int i = 0; i < 3; ++i) {
        // Rejects axes shorter than about 1e-6. A zero axis would otherwise pass the perpendicular
        // test, as its dot products are all 0.
        if (cols[i].sqrMagnitude() < 1e-12f) return false;
        for (int j = i + 1; j < 3; ++j) {
            float d = Vector3::Dot(cols[i], cols[j]);
            // Scaling the limit by both lengths makes it a bound on the cosine, about 0.006
            // degrees off square, whatever the scale.
            if (std::fabs(d) > 1e-4f * cols[i].magnitude() * cols[j].magnitude()) return false;
        }
    }
    return true;
}

// Expects a unit quaternion; other lengths do not give a pure rotation. With z = w = 0.7071, a
// quarter turn about z, r(0, 1) is -1 and r(1, 0) is 1, so the x axis turns onto y.
Matrix4x4 Matrix4x4::Rotate(const Quaternion& q) {
    float x = q.x, y = q.y, z = q.z, w = q.w;
    Matrix4x4 r = identity;
    r(0, 0) = 1.0f - 2.0f * (y * y + z * z);
    r(0, 1) = 2.0f * (x * y - w * z);
    r(0, 2) = 2.0f * (x * z + w * y);
    r(1, 0) = 2.0f * (x * y + w * z);
    r(1, 1) = 1.0f - 2.0f * (x * x + z * z);
    r(1, 2) = 2.0f * (y * z - w * x);
    r(2, 0) = 2.0f * (x * z - w * y);
    r(2, 1) = 2.0f * (y * z + w * x);
    r(2, 2) = 1.0f - 2.0f * (x * x + y * y);
    return r;
}

Matrix4x4 Matrix4x4::Translate(const Vector3& v) {
    Matrix4x4 r = identity;
    r(0, 3) = v.x;
    r(1, 3) = v.y;
    r(2, 3) = v.z;
    return r;
}

Matrix4x4 Matrix4x4::Scale(const Vector3& v) {
    Matrix4x4 r = identity;
    r(0, 0) = v.x;
    r(1, 1) = v.y;
    r(2, 2) = v.z;
    return r;
}

Matrix4x4 Matrix4x4::TRS(const Vector3& position, const Quaternion& rotation,
                         const Vector3& scale) {
    // Gives Translate * Rotate * Scale without the two full products. Scaling the columns applies
    // scale before rotation: with scale 2, no rotation and position x = 5, the point x = 1 lands
    // at 7.
    Matrix4x4 r = Rotate(rotation);
    for (int row = 0; row < 3; ++row) {
        r(row, 0) *= scale.x;
        r(row, 1) *= scale.y;
        r(row, 2) *= scale.z;
    }
    r(0, 3) = position.x;
    r(1, 3) = position.y;
    r(2, 3) = position.z;
    return r;
}

Matrix4x4 Matrix4x4::Perspective(float fovDeg, float aspect, float zNear, float zFar) {
    // fovDeg is the full vertical angle, so 90 gives f = 1; the horizontal extent follows from
    // aspect.
    float f = 1.0f / std::tan(fovDeg * Mathf::Deg2Rad * 0.5f);
    Matrix4x4 r;
    r(0, 0) = f / aspect;
    r(1, 1) = f;
    // These two terms send z = -zNear to depth -1 and z = -zFar to 1 after the divide. With planes
    // 1 and 3 they are -2 and -3, so z = -3 gives 3 / 3 = 1.
    r(2, 2) = (zFar + zNear) / (zNear - zFar);
    r(2, 3) = 2.0f * zFar * zNear / (zNear - zFar);
    // Puts -z into w, so the later divide shrinks distant points; visible points have negative z.
    r(3, 2) = -1.0f;
    return r;
}

// Maps the box to -1..1 on each axis, so the two bounds of each pair must differ. With left 0 and
// right 10, x = 10 gives 2 - 1 = 1.
Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear,
                           float zFar) {
    Matrix4x4 r = identity;
    r(0, 0) = 2.0f / (right - left);
    r(1, 1) = 2.0f / (top - bottom);
    // Negative because the view looks down -z, which puts the near plane at -1 and the far plane
    // at 1, as in Perspective.
    r(2, 2) = -2.0f / (zFar - zNear);
    r(0, 3) = -(right + left) / (right - left);
    r(1, 3) = -(top + bottom) / (top - bottom);
    r(2, 3) = -(zFar + zNear) / (zFar - zNear);
    return r;
}

Matrix4x4 Matrix4x4::WorldToCamera(const Vector3& position, const Quaternion& rotation) {
    // The inverse moves world points into the camera's frame, then the flip turns its +z forward
    // into the -z that Perspective and Ortho expect. For an unrotated camera at the origin, (0, 0,
    // 5) becomes (0, 0, -5).
    return Scale({1.0f, 1.0f, -1.0f}) * TRS(position, rotation, Vector3::one).inverse();
}

}  // namespace engine
