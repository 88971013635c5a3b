// Bounds: an axis-aligned box in world space (centre and half-size), for culling and queries.
#pragma once

#include "engine/core/vector3.h"

namespace engine {

struct Bounds {
    Vector3 center;
    Vector3 extents;  // half the size on each axis

    constexpr Bounds() = default;
    constexpr Bounds(const Vector3& center, const Vector3& size)
        : center(center), extents(size * 0.5f) {}

    Vector3 size() const { return extents * 2.0f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    void SetMinMax(const Vector3& min, const Vector3& max) {
        extents = (max - min) * 0.5f;
        center = min + extents;
    }

    // Points on the faces count as inside.
    bool Contains(const Vector3& p) const {
        Vector3 lo = min(), hi = max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z &&
               p.z <= hi.z;
    }
    // Grows to include the point.
    void Encapsulate(const Vector3& p) {
        SetMinMax(Vector3::Min(min(), p), Vector3::Max(max(), p));
    }
    void Encapsulate(const Bounds& b) {
        SetMinMax(Vector3::Min(min(), b.min()), Vector3::Max(max(), b.max()));
    }
    // Grows the size (not the extents) by amount on every axis.
    void Expand(float amount) { extents += Vector3{amount, amount, amount} * 0.5f; }
    void Expand(const Vector3& amount) { extents += amount * 0.5f; }
    // Touching boxes intersect.
    bool Intersects(const Bounds& b) const {
        Vector3 lo = min(), hi = max(), blo = b.min(), bhi = b.max();
        return lo.x <= bhi.x && hi.x >= blo.x && lo.y <= bhi.y && hi.y >= blo.y && lo.z <= bhi.z &&
               hi.z >= blo.z;
    }
    // The point itself when inside.
    Vector3 ClosestPoint(const Vector3& p) const {
        return Vector3::Min(Vector3::Max(p, min()), max());
    }
    // Zero when inside.
    float SqrDistance(const Vector3& p) const { return (ClosestPoint(p) - p).sqrMagnitude(); }
    // Casts a ray (direction need not be unit); distance is in world units along it to where it
    // enters the box, 0 when the origin is inside. False for a miss or a zero direction.
    bool IntersectRay(const Vector3& origin, const Vector3& direction, float& distance) const;
};

inline bool operator==(const Bounds& a, const Bounds& b) {
    return a.center == b.center && a.extents == b.extents;
}
inline bool operator!=(const Bounds& a, const Bounds& b) {
    return !(a == b);
}

inline bool Bounds::IntersectRay(const Vector3& origin, const Vector3& direction,
                                 float& distance) const {
    Vector3 dir = direction.normalized();
    if (dir.sqrMagnitude() == 0.0f) return false;
    Vector3 lo = min(), hi = max();
    float tNear = -Mathf::Infinity, tFar = Mathf::Infinity;
    for (int axis = 0; axis < 3; ++axis) {
        if (dir[axis] == 0.0f) {
            // Parallel to this pair of faces: it must already lie between them.
            if (origin[axis] < lo[axis] || origin[axis] > hi[axis]) return false;
            continue;
        }
        float t0 = (lo[axis] - origin[axis]) / dir[axis];
        float t1 = (hi[axis] - origin[axis]) / dir[axis];
        if (t0 > t1) {
            float t = t0;
            t0 = t1;
            t1 = t;
        }
        tNear = Mathf::Max(tNear, t0);
        tFar = Mathf::Min(tFar, t1);
    }
    if (tFar < tNear || tFar < 0.0f) return false;
    distance = Mathf::Max(tNear, 0.0f);
    return true;
}

}  // namespace engine
