// Ray casts, sphere casts and overlap tests against the 3D world, plus the world settings.
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/internal/exact_rays.h"
#include "engine/physics/internal/physics_world_internal.h"

namespace engine {

namespace {

// Shape dimensions in the shape's own frame.
btVector3 BoxHalf(const ColliderState& s) {
    // Bullet keeps a box's implicit half extents with the collision margin taken off; this getter
    // adds it back, so the containment and closest-point tests see the full box.
    return static_cast<const btBoxShape*>(s.shape.get())->getHalfExtentsWithMargin();
}

// The capsule's core segment (local) and radius.
void CapsuleCore(const ColliderState& s, btVector3& a, btVector3& b, float& r) {
    // The cast is unchecked, so callers must have confirmed that the kind is Capsule.
    auto* c = static_cast<const btCapsuleShape*>(s.shape.get());
    r = c->getRadius();
    btVector3 axis(0, 0, 0);
    // Half height covers only the straight part, not the round caps: a capsule 2 tall with radius
    // 0.5 has a core from -0.5 to 0.5 on its up axis.
    axis[c->getUpAxis()] = c->getHalfHeight();
    a = -axis;
    b = axis;
}

// Projects p onto the line and clamps to the ends. With a=(0,-1,0), b=(0,1,0), p=(3,0.5,0), t is
// 3/4 and the result is (0,0.5,0). A zero-length segment would divide by zero, so t stays 0 and a
// is returned.
btVector3 ClosestOnSegment(const btVector3& a, const btVector3& b, const btVector3& p) {
    btVector3 ab = b - a;
    float len2 = ab.length2();
    float t = len2 > 0 ? std::clamp((p - a).dot(ab) / len2, 0.0f, 1.0f) : 0.0f;
    return a + ab * t;
}

// The one filter shared by rays, sweeps and overlaps. A null collider is refused, so callers can
// pass a failed lookup straight in and use the collider once this returns true.
bool Accept(const Collider* c, int mask, bool hitTriggers) {
    if (!c) return false;
    if (c->isTrigger && !hitTriggers) return false;
    return LayerMask(mask).Contains(c->gameObject()->layer);
}

// Expects a non-null collider and a unit dir, since the point is origin plus dir times distance.
// For a collider attached to a rigidbody, the reported transform is the body's, not the collider's
// own.
RaycastHit MakeHit(Collider* c, const Vector3& origin, const Vector3& dir, float distance,
                   const Vector3& normal) {
    RaycastHit h;
    h.collider = c;
    h.distance = distance;
    h.point = origin + dir * distance;
    h.normal = normal.normalized();
    h.rigidbody = c->attachedRigidbody();
    h.transform = h.rigidbody ? h.rigidbody->transform() : c->transform();
    return h;
}

// Collects ray hits through our filters: closest only, or every collider once. Static
// primitives are answered exactly as Bullet's broadphase offers them (its own narrow phase is
// never asked); meshes and the colliders of bodies go through Bullet's tests.
struct RayCallback : btCollisionWorld::RayResultCallback {
    Vector3 origin, dir;
    btVector3 from, rayDir;
    // Scale between Bullet's 0 to 1 fractions and world distance; it must match the segment given
    // to rayTest, or distances come out wrong.
    float length = 0;
    int mask = 0;
    bool hitTriggers = true;
    bool all = false;
    bool skipStatic = false;  // the static index answers for static colliders
    RaycastHit closest;
    // Used only when all is set: results go to outVector if it is present, otherwise to the out
    // array, which holds at most capacity entries.
    RaycastHit* out = nullptr;
    std::vector<RaycastHit>* outVector = nullptr;
    int capacity = 0;
    int count = 0;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // A body's proxy carries a BodyState in its user pointer, so the ColliderState cast below
        // is valid only for objects tagged kOwnerCollider.
        if (o->getUserIndex() != kOwnerCollider) return true;  // bodies: per child below
        auto* s = static_cast<const ColliderState*>(o->getUserPointer());
        if (skipStatic && !s->body) return false;
        if (!Accept(s->owner, mask, hitTriggers)) return false;
        exact_rays::Primitive shape;
        if (s->body || !PhysicsWorld::PrimitiveOf(*s, shape)) return true;
        // Bullet hands each object to this filter once, before its own test: answer here.
        float t = 0;
        btVector3 n;
        // Cast yields a distance along the ray, while Report wants a fraction, hence t / length.
        // The override is const but has to record the hit, which is why constness is cast away.
        if (exact_rays::Cast(shape, o->getWorldTransform(), from, rayDir, length, t, n))
            const_cast<RayCallback*>(this)->Report(s->owner, o, t / length, n);
        // Refusing the object keeps Bullet from testing it again and reporting a second hit.
        return false;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        // For a compound shape Bullet passes the child index in m_triangleIndex; -1 stands for a
        // result that came without shape info.
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = PhysicsWorld::ColliderOf(r.m_collisionObject, child);
        // Returning the current fraction unchanged rejects this hit without shortening the search
        // for others.
        if (!Accept(c, mask, hitTriggers)) return m_closestHitFraction;
        const ColliderState& s = *c->state();
        // A ray that starts inside a box, sphere or capsule does not hit that collider.
        if (s.kind != ShapeKind::Mesh && PhysicsWorld::ContainsPoint(s, from))
            return m_closestHitFraction;
        btVector3 n = r.m_hitNormalLocal;
        // A normal in the object's frame needs only the rotation part of the pose, as directions
        // are not translated.
        if (!normalInWorld) n = r.m_collisionObject->getWorldTransform().getBasis() * n;
        Report(c, r.m_collisionObject, r.m_hitFraction, n);
        return m_closestHitFraction;
    }

    // The common end of both hit paths. In closest mode each accepted hit lowers
    // m_closestHitFraction, which bounds later tests; in all mode the fraction is left alone so
    // that farther colliders still get reported. With length 20, a fraction of 0.25 becomes
    // distance 5.
    void Report(Collider* c, const btCollisionObject* o, float fraction, const btVector3& n) {
        const float distance = fraction * length;
        if (!all) {
            if (fraction > m_closestHitFraction) return;
            m_closestHitFraction = fraction;
            m_collisionObject = o;
            closest = MakeHit(c, origin, dir, distance, FromBt(n));
            return;
        }
        // One hit per collider: keep the nearer when a collider reports twice (mesh faces).
        RaycastHit h = MakeHit(c, origin, dir, distance, FromBt(n));
        // Re-read on each call, since push_back may have moved the vector's storage.
        RaycastHit* begin = outVector ? outVector->data() : out;
        for (int i = 0; i < count; ++i) {
            if (begin[i].collider != c) continue;
            if (distance < begin[i].distance) begin[i] = h;
            return;
        }
        m_collisionObject = o;
        if (outVector) {
            outVector->push_back(h);
            ++count;
        } else if (count < capacity) {
            // Once the array is full, new colliders are dropped, even nearer ones; a collider
            // already stored can still be updated by the loop above.
            out[count++] = h;
        }
    }
};

// Prepares a ray: false when it cannot hit anything.
bool SetUpRay(PhysicsWorld& w, const Vector3& origin, const Vector3& direction, float maxDistance,
              RayCallback& cb) {
    // Pending transform changes have to reach the world before anything is tested, or the ray
    // would see old poses.
    if (Physics::autoSyncTransforms) w.SyncTransforms();
    w.RefreshFresh();
    Vector3 dir = direction.normalized();
    // Written as !(maxDistance > 0) so that NaN is refused along with zero and negative distances.
    if (dir.sqrMagnitude() == 0 || !(maxDistance > 0)) return false;
    float len = maxDistance;
    if (!w.ClipRay(ToBt(origin), ToBt(dir), len)) return false;
    cb.origin = origin;
    cb.dir = dir;
    cb.from = ToBt(origin);
    cb.rayDir = ToBt(dir);
    // The length as ClipRay leaves it, not maxDistance, because RunRay builds the segment's end
    // from it and Report scales fractions by it.
    cb.length = len;
    cb.hitTriggers = w.queriesHitTriggers;
    cb.m_flags = btTriangleRaycastCallback::kF_FilterBackfaces |
                 btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    return true;
}

void RunRay(PhysicsWorld& w, RayCallback& cb) {
    w.bullet()->rayTest(cb.from, ToBt(cb.origin + cb.dir * cb.length), cb);
}

}  // namespace

// Fills only the fields that belong to the kind and returns false for a mesh, which tells the ray
// filter to leave the test to Bullet.
bool PhysicsWorld::PrimitiveOf(const ColliderState& s, exact_rays::Primitive& p) {
    switch (s.kind) {
        case ShapeKind::Box:
            p.kind = exact_rays::Primitive::kBox;
            p.half = BoxHalf(s);
            return true;
        case ShapeKind::Sphere:
            p.kind = exact_rays::Primitive::kSphere;
            p.radius = static_cast<const btSphereShape*>(s.shape.get())->getRadius();
            return true;
        case ShapeKind::Capsule: {
            auto* c = static_cast<const btCapsuleShape*>(s.shape.get());
            p.kind = exact_rays::Primitive::kCapsule;
            p.axis = c->getUpAxis();
            p.halfHeight = c->getHalfHeight();
            p.radius = c->getRadius();
            return true;
        }
        case ShapeKind::Mesh:
            return false;
    }
    return false;
}

// A collider with its own Bullet object takes that object's pose. One that is part of a body goes
// from shape to body to world, in that multiplication order. With neither, the pose is identity.
btTransform PhysicsWorld::ShapePose(const ColliderState& s) {
    if (s.object) return s.object->getWorldTransform();
    if (s.body) return s.body->body->getWorldTransform() * s.localToBody;
    return btTransform::getIdentity();
}

bool PhysicsWorld::ContainsPoint(const ColliderState& s, const btVector3& p) {
    // Working in the shape's frame makes the box test three axis comparisons; the pose is rigid,
    // so lengths are unchanged.
    const btVector3 q = ShapePose(s).invXform(p);
    // Counts points on the surface as inside despite rounding: a box with half extent 0.5 still
    // contains a point at 0.500005.
    constexpr float EPS = 1e-5f;
    switch (s.kind) {
        case ShapeKind::Box: {
            btVector3 h = BoxHalf(s);
            return std::fabs(q.x()) <= h.x() + EPS && std::fabs(q.y()) <= h.y() + EPS &&
                   std::fabs(q.z()) <= h.z() + EPS;
        }
        case ShapeKind::Sphere: {
            float r = static_cast<const btSphereShape*>(s.shape.get())->getRadius();
            return q.length2() <= (r + EPS) * (r + EPS);
        }
        case ShapeKind::Capsule: {
            btVector3 a, b;
            float r;
            CapsuleCore(s, a, b, r);
            return (q - ClosestOnSegment(a, b, q)).length2() <= (r + EPS) * (r + EPS);
        }
        case ShapeKind::Mesh:
            return false;
    }
    return false;
}

btVector3 PhysicsWorld::ClosestPoint(const ColliderState& s, const btVector3& p) {
    const btTransform pose = ShapePose(s);
    const btVector3 q = pose.invXform(p);
    // A point already inside the shape is its own closest point, so callers measure distance zero
    // to it.
    btVector3 local = q;
    switch (s.kind) {
        case ShapeKind::Box: {
            btVector3 h = BoxHalf(s);
            // With half extents (1,1,1), a point at (3,0.5,0) clamps to (1,0.5,0).
            for (int i = 0; i < 3; ++i) local[i] = std::clamp(q[i], -h[i], h[i]);
            break;
        }
        case ShapeKind::Sphere: {
            float r = static_cast<const btSphereShape*>(s.shape.get())->getRadius();
            // The comparison also keeps a point at the exact centre from being normalized, which
            // would divide by zero.
            if (q.length2() > r * r) local = q.normalized() * r;
            break;
        }
        case ShapeKind::Capsule: {
            btVector3 a, b;
            float r;
            CapsuleCore(s, a, b, r);
            btVector3 c = ClosestOnSegment(a, b, q);
            btVector3 d = q - c;
            if (d.length2() > r * r) local = c + d.normalized() * r;
            break;
        }
        case ShapeKind::Mesh: {
            // Nearest point of the mesh's bounding box (meshes are walls and floors here).
            btVector3 lo, hi;
            // The identity pose gives bounds in the mesh's own frame, the same frame as q; the
            // final multiply by pose returns the result to world space.
            s.shape->getAabb(btTransform::getIdentity(), lo, hi);
            for (int i = 0; i < 3; ++i) local[i] = std::clamp(q[i], lo[i], hi[i]);
            break;
        }
    }
    return pose * local;
}

Vector3 Physics::gravity() {
    return PhysicsWorld::Get().gravity;
}

void Physics::SetGravity(const Vector3& g) {
    PhysicsWorld& w = PhysicsWorld::Get();
    // Stored before ApplyGravity runs, and also what gravity() returns; Bullet's world holds its
    // own copy, so the two must be set together.
    w.gravity = g;
    w.bullet()->setGravity(ToBt(g));
    w.ApplyGravity();
}

bool Physics::queriesHitTriggers() {
    return PhysicsWorld::Get().queriesHitTriggers;
}

void Physics::SetQueriesHitTriggers(bool value) {
    PhysicsWorld::Get().queriesHitTriggers = value;
}

float Physics::defaultMaxAngularVelocity() {
    return PhysicsWorld::Get().defaultMaxAngularVelocity;
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    // Layers index a 32-bit mask, so anything outside 0 to 31 is ignored before it can reach the
    // shifts or the matrix.
    if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) return;
    PhysicsWorld& w = PhysicsWorld::Get();
    const uint32_t b1 = 1u << layer1, b2 = 1u << layer2;
    // Nothing to do when the pair is already in the requested state, which also avoids a needless
    // refilter.
    if (ignore == !w.LayersCollide(layer1, layer2)) return;
    if (ignore) {
        // The matrix is kept symmetric: ignoring layers 3 and 5 clears bit 5 in row 3 and bit 3 in
        // row 5.
        w.matrix_[layer1] &= ~b2;
        w.matrix_[layer2] &= ~b1;
    } else {
        w.matrix_[layer1] |= b2;
        w.matrix_[layer2] |= b1;
    }
    w.refilterAll_ = true;  // pairs already made are filtered again at the next step
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) return false;
    return !PhysicsWorld::Get().LayersCollide(layer1, layer2);
}

void Physics::SyncTransforms() {
    PhysicsWorld::Get().SyncTransforms();
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                      float maxDistance, int layerMask) {
    // Cleared first, so a miss leaves an empty hit instead of the caller's old data.
    hit = RaycastHit{};
    PhysicsWorld& w = PhysicsWorld::Get();
    // The observer gets the caller's raw arguments, before normalizing and clipping, so it also
    // sees rays that SetUpRay then rejects.
    if (w.rayObserver) w.rayObserver(w.rayObserverUser, origin, direction, maxDistance, layerMask);
    RayCallback cb;
    cb.mask = layerMask;
    if (!SetUpRay(w, origin, direction, maxDistance, cb)) return false;
    if (w.staticRayFastPath) {
        // Static colliders from the index; Bullet only for bodies, and only when the mask can
        // reach one. The index's hit bounds Bullet's, so a farther body hit is not reported.
        StaticRayHit s;
        if (w.staticRays.Raycast(cb.from, ToBt(cb.dir), cb.length, static_cast<uint32_t>(layerMask),
                                 cb.hitTriggers, s)) {
            cb.closest =
                MakeHit(s.collider, origin, cb.dir, s.fraction * cb.length, FromBt(s.normal));
            // Seeds the bound for the body pass: with a static hit at 0.4 of length 10, a body at
            // distance 7 has fraction 0.7 and is discarded.
            cb.m_closestHitFraction = s.fraction;
        }
        if (static_cast<uint32_t>(layerMask) & w.BodyLayers()) {
            cb.skipStatic = true;
            RunRay(w, cb);
        }
    } else {
        RunRay(w, cb);
    }
    // A null collider is the sign of a miss, whichever path ran.
    if (!cb.closest.collider) return false;
    hit = cb.closest;
    return true;
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                      int layerMask) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask);
}

// Takes every collider through Bullet, without the static index. Hits come in the order they were
// found, not sorted by distance.
std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction,
                                            float maxDistance, int layerMask) {
    std::vector<RaycastHit> hits;
    PhysicsWorld& w = PhysicsWorld::Get();
    RayCallback cb;
    cb.mask = layerMask;
    cb.all = true;
    cb.outVector = &hits;
    if (!SetUpRay(w, origin, direction, maxDistance, cb)) return hits;
    RunRay(w, cb);
    return hits;
}

// Returns how many entries were written, at most maxResults; entries past that count are left
// untouched.
int Physics::RaycastNonAlloc(const Vector3& origin, const Vector3& direction, RaycastHit* results,
                             int maxResults, float maxDistance, int layerMask) {
    if (!results || maxResults <= 0) return 0;
    PhysicsWorld& w = PhysicsWorld::Get();
    RayCallback cb;
    cb.mask = layerMask;
    cb.all = true;
    cb.out = results;
    cb.capacity = maxResults;
    if (!SetUpRay(w, origin, direction, maxDistance, cb)) return 0;
    RunRay(w, cb);
    return cb.count;
}

namespace {

struct SweepCallback : btCollisionWorld::ConvexResultCallback {
    Vector3 origin, dir;
    float length = 0;
    float radius = 0;
    int mask = 0;
    bool hitTriggers = true;
    RaycastHit closest;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o->getUserIndex() != kOwnerCollider) return true;
        return Accept(static_cast<const ColliderState*>(o->getUserPointer())->owner, mask,
                      hitTriggers);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = PhysicsWorld::ColliderOf(r.m_hitCollisionObject, child);
        if (!Accept(c, mask, hitTriggers)) return m_closestHitFraction;
        const ColliderState& s = *c->state();
        // Skip what the sphere already overlaps where it starts.
        btVector3 o = ToBt(origin);
        // The comparison is strict, so a collider the sphere just touches at the start can still
        // be hit. With radius 0.5, one 0.3 away is skipped, as 0.09 is below 0.25.
        if ((PhysicsWorld::ClosestPoint(s, o) - o).length2() < radius * radius)
            return m_closestHitFraction;
        if (r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
        btVector3 n = r.m_hitNormalLocal;
        if (!normalInWorld) n = r.m_hitCollisionObject->getWorldTransform().getBasis() * n;
        m_closestHitFraction = r.m_hitFraction;
        closest = MakeHit(c, origin, dir, r.m_hitFraction * length, FromBt(n));
        // MakeHit's point lies on the path of the sphere's centre, so Bullet's contact point
        // replaces it; distance remains the centre's travel.
        closest.point = FromBt(r.m_hitPointLocal);
        return r.m_hitFraction;
    }
};

struct OverlapCallback : btBroadphaseAabbCallback {
    btVector3 center;
    float radius = 0;
    int mask = 0;
    bool hitTriggers = true;
    std::vector<Collider*>* out = nullptr;
    bool any = false;

    void Consider(Collider* c) {
        if (!Accept(c, mask, hitTriggers)) return;
        const ColliderState& s = *c->state();
        // Touching counts as overlap, since only a distance greater than the radius is refused.
        if ((PhysicsWorld::ClosestPoint(s, center) - center).length2() > radius * radius) return;
        any = true;
        if (out) out->push_back(c);
    }
    bool process(const btBroadphaseProxy* proxy) override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o->getUserIndex() == kOwnerCollider) {
            Consider(static_cast<const ColliderState*>(o->getUserPointer())->owner);
        } else {
            auto* b = static_cast<const BodyState*>(o->getUserPointer());
            // One proxy box spans the whole body, so each part is filtered and measured by itself.
            for (ColliderState* s : b->parts) Consider(s->owner);
        }
        // True asks for more proxies: a list needs them all, while a yes-or-no check is settled by
        // its first hit.
        return out != nullptr || !any;
    }
};

void RunOverlap(OverlapCallback& cb) {
    PhysicsWorld& w = PhysicsWorld::Get();
    if (Physics::autoSyncTransforms) w.SyncTransforms();
    w.RefreshFresh();
    cb.hitTriggers = w.queriesHitTriggers;
    btVector3 r(cb.radius, cb.radius, cb.radius);
    // The box around the sphere is only a coarse filter; a collider in its corner is turned away
    // by the distance test in Consider.
    w.bullet()->getBroadphase()->aabbTest(cb.center - r, cb.center + r, cb);
}

}  // namespace

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction,
                         RaycastHit& hit, float maxDistance, int layerMask) {
    hit = RaycastHit{};
    PhysicsWorld& w = PhysicsWorld::Get();
    if (autoSyncTransforms) w.SyncTransforms();
    w.RefreshFresh();
    Vector3 dir = direction.normalized();
    if (dir.sqrMagnitude() == 0 || !(maxDistance > 0) || !(radius > 0)) return false;
    float len = maxDistance;
    if (!w.ClipRay(ToBt(origin), ToBt(dir), len)) return false;
    len += radius;
    SweepCallback cb;
    cb.origin = origin;
    cb.dir = dir;
    // Must be the same len that places the sweep's end point, because hit fractions are scaled by
    // it.
    cb.length = len;
    cb.radius = radius;
    cb.mask = layerMask;
    cb.hitTriggers = w.queriesHitTriggers;
    btSphereShape sphere(radius);
    btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    btTransform to(btQuaternion::getIdentity(), ToBt(origin + dir * len));
    w.bullet()->convexSweepTest(&sphere, from, to, cb);
    if (!cb.closest.collider) return false;
    hit = cb.closest;
    return true;
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& position, float radius,
                                              int layerMask) {
    std::vector<Collider*> out;
    OverlapCallback cb;
    cb.center = ToBt(position);
    // A negative radius becomes 0, a point test. Left alone it would be squared in Consider, so -2
    // would act like 2.
    cb.radius = std::max(0.0f, radius);
    cb.mask = layerMask;
    cb.out = &out;
    RunOverlap(cb);
    return out;
}

bool Physics::CheckSphere(const Vector3& position, float radius, int layerMask) {
    // With out left null, the callback only records whether anything overlapped.
    OverlapCallback cb;
    cb.center = ToBt(position);
    cb.radius = std::max(0.0f, radius);
    cb.mask = layerMask;
    RunOverlap(cb);
    return cb.any;
}

}  // namespace engine
