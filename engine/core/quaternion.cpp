// Quaternion's longer pieces: Euler angles both ways, look and from-to rotations, slerp.
#include "engine/core/quaternion.h"

#include <cmath>

namespace engine {

namespace {

// Degrees wrapped into [0, 360), with -0 read as 0.
float WrapDegrees(double radians) {
    float deg = static_cast<float>(radians * 57.29577951308232);
    // One added turn is enough, since the angles passed in come from atan2 and lie within
    // -180..180.
    if (deg < 0.0f) deg += 360.0f;
    // A tiny negative angle such as -0.000001 plus 360 rounds to exactly 360 in float; this brings
    // it back to 0.
    if (deg >= 360.0f) deg -= 360.0f;
    // Adding positive zero turns -0 into 0, which the comparison with 0 above lets through.
    return deg + 0.0f;
}

// The rotation whose matrix has columns right, up and forward (orthonormal).
Quaternion FromBasis(const Vector3& r, const Vector3& u, const Vector3& f) {
    // First digit is the row, second the column, so each input vector fills one column.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quaternion q;
    // Divide by the largest of the four candidates to keep precision.
    if (trace > 0.0f) {
        // trace + 1 equals 4w², so s is 1 / (4w) and 0.25 / s gives w back. Identity: trace 3, s
        // 0.25, w 1.
        float s = 0.5f / std::sqrt(trace + 1.0f);
        q = {(m21 - m12) * s, (m02 - m20) * s, (m10 - m01) * s, 0.25f / s};
    } else if (m00 > m11 && m00 > m22) {
        // Here s is 4x. A half turn about x has the diagonal 1, -1, -1: trace -1, s 4, so x is 1
        // and w is 0.
        float s = 2.0f * std::sqrt(1.0f + m00 - m11 - m22);
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = 2.0f * std::sqrt(1.0f + m11 - m00 - m22);
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = 2.0f * std::sqrt(1.0f + m22 - m00 - m11);
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    // Removes the rounding error left by a basis that is not perfectly orthonormal.
    return q.normalized();
}

}  // namespace

// Roll about z applies first, then pitch about x, then yaw about y; eulerAngles reads angles back
// in the same order, so both must change together. Euler(0, 90, 0) gives (0, 0.707, 0, 0.707).
Quaternion Quaternion::Euler(float x, float y, float z) {
    float hx = x * Mathf::Deg2Rad * 0.5f;
    float hy = y * Mathf::Deg2Rad * 0.5f;
    float hz = z * Mathf::Deg2Rad * 0.5f;
    float sx = std::sin(hx), cx = std::cos(hx);
    float sy = std::sin(hy), cy = std::cos(hy);
    float sz = std::sin(hz), cz = std::cos(hz);
    // Expanded product of yaw * pitch * roll.
    return {cy * sx * cz + sy * cx * sz, sy * cx * cz - cy * sx * sz, cy * cx * sz - sy * sx * cz,
            cy * cx * cz + sy * sx * sz};
}

Vector3 Quaternion::eulerAngles() const {
    // Work in double: near straight up or down the yaw and roll come from tiny numbers.
    double n = std::sqrt(double(x) * x + double(y) * y + double(z) * z + double(w) * w);
    // A zero quaternion has no direction to divide out, so it reads as no rotation.
    if (n < 1e-12) return Vector3::zero;
    double qx = x / n, qy = y / n, qz = z / n, qw = w / n;
    // Matrix entries of R = Ry * Rx * Rz that the angles are read from.
    double r00 = 1.0 - 2.0 * (qy * qy + qz * qz);
    double r01 = 2.0 * (qx * qy - qw * qz);
    double r02 = 2.0 * (qx * qz + qw * qy);
    double r10 = 2.0 * (qx * qy + qw * qz);
    double r11 = 1.0 - 2.0 * (qx * qx + qz * qz);
    double r12 = 2.0 * (qy * qz - qw * qx);
    double r22 = 1.0 - 2.0 * (qx * qx + qy * qy);
    // Row 1 holds cos(pitch) times the sine and cosine of the roll, so this length is cos(pitch),
    // never negative, and pitch stays within -90..90.
    double cosPitch = std::sqrt(r10 * r10 + r11 * r11);
    // atan2 stays accurate near 90 degrees and accepts values slightly past 1, where asin would
    // fail.
    double pitch = std::atan2(-r12, cosPitch);
    double yaw, roll;
    // Below this the yaw and roll are lost in rounding; fold the roll into the yaw.
    if (cosPitch > 5e-4) {
        // Both arguments carry the same positive factor cos(pitch), which cancels.
        yaw = std::atan2(r02, r22);
        roll = std::atan2(r10, r11);
    } else {
        roll = 0.0;
        // Looking straight down (pitch 90) only yaw - roll can be recovered, straight up only yaw
        // + roll. Euler(90, 30, 10) reads back as (90, 20, 0), Euler(-90, 30, 10) as (270, 40, 0).
        yaw = r12 < 0.0 ? std::atan2(r01, r00) : std::atan2(-r01, r00);
    }
    return {WrapDegrees(pitch), WrapDegrees(yaw), WrapDegrees(roll)};
}

Quaternion Quaternion::AngleAxis(float angle, const Vector3& axis) {
    float mag = axis.magnitude();
    if (mag < 1e-12f) return identity;
    float half = angle * Mathf::Deg2Rad * 0.5f;
    // Dividing by the length here lets callers pass an axis that is not normalized.
    float s = std::sin(half) / mag;
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
}

void Quaternion::ToAngleAxis(float& angle, Vector3& axis) const {
    Quaternion q = normalized();
    // Rounding can push w just past 1, where acos and the square root below would give NaN.
    float cw = Mathf::Clamp(q.w, -1.0f, 1.0f);
    angle = 2.0f * std::acos(cw) * Mathf::Rad2Deg;
    float s = std::sqrt(1.0f - cw * cw);
    // With no turn, or a full one, every axis fits; a fixed one avoids dividing by zero.
    if (s < 1e-6f) {
        axis = Vector3::right;
    } else {
        axis = Vector3{q.x / s, q.y / s, q.z / s};
    }
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
    Vector3 f = forward.normalized();
    if (f.sqrMagnitude() == 0.0f) return identity;
    Vector3 r = Vector3::Cross(up, f);
    // up is zero or parallel to forward, so no right vector exists; the shortest turn from +z is
    // used and the roll is whatever that gives.
    if (r.sqrMagnitude() < 1e-12f) return FromToRotation(Vector3::forward, f);
    r.Normalize();
    // Recomputed at right angles to f and r, so up is only a hint and need not be perpendicular to
    // forward.
    Vector3 u = Vector3::Cross(f, r);
    return FromBasis(r, u, f);
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
    Vector3 a = from.normalized();
    Vector3 b = to.normalized();
    if (a.sqrMagnitude() == 0.0f || b.sqrMagnitude() == 0.0f) return identity;
    float d = Vector3::Dot(a, b);
    if (d > 1.0f - 1e-6f) return identity;
    // For opposite vectors the cross product and 1 + d below both vanish, leaving no axis to
    // normalize.
    if (d < -1.0f + 1e-6f) {
        // Half a turn about any axis at right angles to from.
        Vector3 axis = Vector3::Cross(Vector3::right, a);
        // from lies along right, so that cross product is zero and up serves instead.
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up, a);
        return AngleAxis(180.0f, axis);
    }
    // The cross product has length sin(angle) and w is 1 + cos(angle); their ratio is tan(angle /
    // 2), so normalizing yields the half-angle form without trigonometry. At 90 degrees both are
    // 1, giving 0.707 each.
    Vector3 c = Vector3::Cross(a, b);
    return Quaternion{c.x, c.y, c.z, 1.0f + d}.normalized();
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& bIn, float t) {
    Quaternion b = bIn;
    float d = Dot(a, b);
    // q and -q are the same rotation; flipping b takes the shorter way. A dot of -0.5 becomes 0.5,
    // an arc of 60 degrees instead of 120.
    if (d < 0.0f) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // Nearly the same rotation: sin(theta) is too small to divide by.
    if (d > 0.9995f) return LerpUnclamped(a, b, t);
    float theta = std::acos(Mathf::Min(d, 1.0f));
    float s = std::sin(theta);
    // The weights are 1 and 0 at t = 0, and 0 and 1 at t = 1; a t outside 0..1 carries on along
    // the same arc.
    float wa = std::sin((1.0f - t) * theta) / s;
    float wb = std::sin(t * theta) / s;
    return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb,
                      a.w * wa + b.w * wb}
        .normalized();
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    // Negating the weight does the same as flipping b, so the blend takes the shorter way here
    // too.
    float sb = Dot(a, b) < 0.0f ? -t : t;
    float sa = 1.0f - t;
    return Quaternion{a.x * sa + b.x * sb, a.y * sa + b.y * sb, a.z * sa + b.z * sb,
                      a.w * sa + b.w * sb}
        .normalized();
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to,
                                     float maxDegreesDelta) {
    float angle = Angle(from, to);
    // Angle answers exactly 0 for nearly equal rotations, so this both snaps to the goal and
    // avoids dividing by zero.
    if (angle == 0.0f) return to;
    // With 90 degrees left and a step of 30, t is 1/3; a larger step stops at to. Only the upper
    // end is limited, so a negative step turns away from to.
    return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
}

Quaternion Quaternion::Inverse(const Quaternion& q) {
    float sqr = Dot(q, q);
    if (sqr < 1e-20f) return identity;
    // Dividing by the squared length makes this a true inverse for quaternions that are not unit
    // length as well.
    return {-q.x / sqr, -q.y / sqr, -q.z / sqr, q.w / sqr};
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    // The absolute value makes q and -q count as equal, so the result lies within 0..180.
    float d = Mathf::Min(std::fabs(Dot(a, b)), 1.0f);
    // acos is very sensitive to rounding near 1, so differences under about 0.16 degrees read as
    // 0.
    if (d > 0.999999f) return 0.0f;
    return std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::normalized() const {
    float mag = std::sqrt(Dot(*this, *this));
    // Falls back to identity, so a zero quaternion never spreads NaN through the blends above.
    if (mag < 1e-12f) return identity;
    return {x / mag, y / mag, z / mag, w / mag};
}

}  // namespace engine
