// Exact ray tests against the primitive shapes, in the shape's own frame: the box with its full
// half extents (sharp edges, as authored; Bullet's own test rounds them by the margin and stops
// within a millimetre), the sphere and the capsule. Both ray paths (the static index and the
// general query) call these, so they agree by construction.
//
// The ray is a + r * t with r a unit vector and t in [0, tMax]. A hit gives the distance t and
// the outward normal. A ray that only touches the surface (along a face, through an edge, tangent
// to a sphere) does not hit it: it never enters. A ray that starts inside the shape reports nothing
// (callers skip colliders that hold the ray's start before asking). The forms avoid cancellation:
// distances are taken from the ray's closest approach, not from a difference of large squares.
#pragma once

#ifndef HUSHRUN_ENGINE_INTERNALS
#error "engine internals: code outside the engine uses the modules' public headers"
#endif

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <utility>

namespace engine::exact_rays {

inline bool Box(const btVector3& half, const btVector3& a, const btVector3& r, float tMax, float& t,
                btVector3& n) {
    float tNear = -BT_LARGE_FLOAT, tFar = BT_LARGE_FLOAT;
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        if (r[i] == 0) {
            if (!(a[i] > -half[i] && a[i] < half[i])) return false;
            continue;
        }
        const float inv = 1.0f / r[i];
        float t1 = (-half[i] - a[i]) * inv;
        float t2 = (half[i] - a[i]) * inv;
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > tNear) {
            tNear = t1;
            axis = i;
        }
        if (t2 < tFar) tFar = t2;
        if (!(tNear < tFar)) return false;
    }
    if (axis < 0 || tNear < 0 || tNear > tMax) return false;
    t = tNear;
    n.setValue(0, 0, 0);
    n[axis] = r[axis] > 0 ? -1.0f : 1.0f;
    return true;
}

// The sphere of `radius` around `centre`.
inline bool Sphere(const btVector3& centre, float radius, const btVector3& a, const btVector3& r,
                   float tMax, float& t, btVector3& n) {
    const btVector3 m = a - centre;
    const float b = m.dot(r);
    if (b > 0) return false;              // heading away (a start inside is the caller's to skip)
    const btVector3 closest = m - r * b;  // the ray's closest approach to the centre
    const float gap2 = radius * radius - closest.length2();
    if (!(gap2 > 0)) return false;
    const float tHit = -b - std::sqrt(gap2);
    if (tHit < 0 || tHit > tMax) return false;
    t = tHit;
    n = (m + r * tHit) / radius;
    return true;
}

// The capsule around the segment from -halfHeight to +halfHeight on `axis`.
inline bool Capsule(int axis, float halfHeight, float radius, const btVector3& a,
                    const btVector3& r, float tMax, float& t, btVector3& n) {
    bool found = false;
    float best = tMax;
    // The side: the cylinder around the axis, where the hit lies between the caps.
    const int i = (axis + 1) % 3, j = (axis + 2) % 3;
    const float rr = r[i] * r[i] + r[j] * r[j];
    if (rr > 0) {
        const float tc = -(a[i] * r[i] + a[j] * r[j]) / rr;  // closest approach to the axis
        const float ci = a[i] + r[i] * tc, cj = a[j] + r[j] * tc;
        const float gap2 = radius * radius - (ci * ci + cj * cj);
        if (gap2 > 0) {
            const float tHit = tc - std::sqrt(gap2 / rr);
            const float y = a[axis] + r[axis] * tHit;
            if (tHit >= 0 && tHit <= best && y >= -halfHeight && y <= halfHeight) {
                best = t = tHit;
                n.setValue(0, 0, 0);
                n[i] = (a[i] + r[i] * tHit) / radius;
                n[j] = (a[j] + r[j] * tHit) / radius;
                found = true;
            }
        }
    }
    // The caps.
    for (float side : {-1.0f, 1.0f}) {
        btVector3 c(0, 0, 0);
        c[axis] = side * halfHeight;
        float tc = 0;
        btVector3 nc;
        if (Sphere(c, radius, a, r, best, tc, nc) && (!found || tc < best)) {
            best = t = tc;
            n = nc;
            found = true;
        }
    }
    return found;
}

// A primitive collider's shape, in the terms the tests above take.
struct Primitive {
    enum Kind : int { kBox, kSphere, kCapsule } kind = kBox;
    btVector3 half{0, 0, 0};  // box
    float radius = 0;         // sphere, capsule
    float halfHeight = 0;     // capsule: half its core segment
    int axis = 1;             // capsule
};

// Within this of the surface a start counts as inside (as the engine's point containment test).
constexpr float kInsideEpsilon = 1e-5f;

inline bool Holds(const Primitive& p, const btVector3& q) {
    switch (p.kind) {
        case Primitive::kBox:
            return std::fabs(q.x()) <= p.half.x() + kInsideEpsilon &&
                   std::fabs(q.y()) <= p.half.y() + kInsideEpsilon &&
                   std::fabs(q.z()) <= p.half.z() + kInsideEpsilon;
        case Primitive::kSphere:
            return q.length2() <= (p.radius + kInsideEpsilon) * (p.radius + kInsideEpsilon);
        case Primitive::kCapsule: {
            btVector3 c(0, 0, 0);
            c[p.axis] = std::fmax(-p.halfHeight, std::fmin(p.halfHeight, q[p.axis]));
            return (q - c).length2() <= (p.radius + kInsideEpsilon) * (p.radius + kInsideEpsilon);
        }
    }
    return false;
}

// The world ray from `from` along the unit `dir` for `length` against the primitive at `pose`:
// the hit distance and the world normal, or false (a miss, or a start inside the shape).
inline bool Cast(const Primitive& p, const btTransform& pose, const btVector3& from,
                 const btVector3& dir, float length, float& t, btVector3& worldNormal) {
    const btVector3 a = pose.invXform(from);
    if (Holds(p, a)) return false;
    const btVector3 r = pose.getBasis().transpose() * dir;
    btVector3 n;
    bool hit = false;
    switch (p.kind) {
        case Primitive::kBox:
            hit = Box(p.half, a, r, length, t, n);
            break;
        case Primitive::kSphere:
            hit = Sphere(btVector3(0, 0, 0), p.radius, a, r, length, t, n);
            break;
        case Primitive::kCapsule:
            hit = Capsule(p.axis, p.halfHeight, p.radius, a, r, length, t, n);
            break;
    }
    if (hit) worldNormal = pose.getBasis() * n;
    return hit;
}

}  // namespace engine::exact_rays
