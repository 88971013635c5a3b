// The static colliders' ray index: its tree, its traversal and the per-shape ray tests.
#include "engine/physics/static_ray_index.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/physics/internal/physics_world_internal.h"

namespace engine {

namespace {

// Bullet's broadphase boxes grow by its contact threshold and its tree's margin; ours are wider
// still, and the box Bullet itself tests is checked per collider (below).
constexpr float AABB_SLACK = 0.1f;
constexpr int LEAF_SIZE = 4;
// Bullet's conservative advancement: done within this distance, and at most this many steps.
constexpr float CAST_TOLERANCE = 0.001f;
constexpr int CAST_MAX_ITERATIONS = 32;
// Float noise in a distance (world coordinates up to a few hundred units): decisions this close
// to a threshold are left to Bullet.
constexpr float TOLERANCE_BAND = 2e-5f;
constexpr float SIGN_BAND = 1e-3f;
constexpr float END_BAND = 1e-3f;
// A last step at a shallower angle than this (cosine to the normal) magnifies the noise along
// the ray by more than five times.
constexpr float STEEP_ENOUGH = 0.2f;
// A zero direction component: Bullet's stand-in for its infinite inverse.
constexpr float LARGE = 1e18f;

// Distance from the segment start to where it enters the box, or false when it misses within
// [0, tMax].
bool EnterBox(const btVector3& lo, const btVector3& hi, const btVector3& from, const btVector3& inv,
              float tMax, float& tEnter) {
    float t0 = 0, t1 = tMax;
    for (int i = 0; i < 3; ++i) {
        float a = (lo[i] - from[i]) * inv[i];
        float b = (hi[i] - from[i]) * inv[i];
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        if (t0 > t1) return false;
    }
    tEnter = t0;
    return true;
}

// The shape's closest point to local point q: the distance from its rounded surface (negative
// inside the margin) and the outward normal. False when q lies on or inside the core, where
// Bullet's distance query (run without a penetration solver) gives no answer.
bool Closest(int kind, const btVector3& core, float margin, int axis, const btVector3& q,
             float& dist, btVector3& n) {
    btVector3 c(0, 0, 0);
    if (kind == static_cast<int>(ShapeKind::Box)) {
        for (int i = 0; i < 3; ++i) c[i] = std::clamp(q[i], -core[i], core[i]);
    } else if (kind == static_cast<int>(ShapeKind::Capsule)) {
        c[axis] = std::clamp(q[axis], -core[axis], core[axis]);
    }
    const btVector3 v = q - c;
    const float len = v.length();
    if (!(len > 0)) return false;
    dist = len - margin;
    n = v / len;
    return true;
}

// Whether Bullet's broadphase lets the ray reach this object: its slab test against the object's
// leaf box in the tree as it stands now (exact when added, widened once moved or stepped). Rays
// grazing a face within a millimetre hit or miss by this box alone.
bool BulletSeesObject(const btCollisionObject& o, const btVector3& from, const btVector3& rayDir,
                      const btVector3& inv, float lambdaMax) {
    const auto* proxy = static_cast<const btDbvtProxy*>(o.getBroadphaseHandle());
    if (!proxy || !proxy->leaf) return false;
    const btVector3 lo = proxy->leaf->volume.Mins();
    const btVector3 hi = proxy->leaf->volume.Maxs();
    (void)rayDir;
    float tmin = 0, tmax = 0;
    for (int i = 0; i < 3; ++i) {
        const bool neg = inv[i] < 0;
        const float a = ((neg ? hi : lo)[i] - from[i]) * inv[i];
        const float b = ((neg ? lo : hi)[i] - from[i]) * inv[i];
        if (i == 0) {
            tmin = a;
            tmax = b;
            continue;
        }
        if (tmin > b || a > tmax) return false;
        if (a > tmin) tmin = a;
        if (b < tmax) tmax = b;
    }
    return tmin < lambdaMax && tmax > 0;
}

}  // namespace

void StaticRayIndex::Add(ColliderState* s) {
    members_.push_back(s);
    dirty_ = true;
}

void StaticRayIndex::Remove(ColliderState* s) {
    if (std::erase(members_, s) > 0) dirty_ = true;
}

void StaticRayIndex::Moved(ColliderState*) {
    dirty_ = true;
}

void StaticRayIndex::Clear() {
    members_.clear();
    entries_.clear();
    nodes_.clear();
    order_.clear();
    dirty_ = false;
}

void StaticRayIndex::Rebuild() {
    dirty_ = false;
    entries_.clear();
    for (ColliderState* s : members_) {
        if (!s->object || !s->shape) continue;
        Entry e;
        e.state = s;
        e.kind = static_cast<int>(s->kind);
        e.pose = s->object->getWorldTransform();
        s->shape->getAabb(e.pose, e.lo, e.hi);
        const btVector3 slack(AABB_SLACK, AABB_SLACK, AABB_SLACK);
        e.lo -= slack;
        e.hi += slack;
        e.core.setValue(0, 0, 0);
        switch (s->kind) {
            case ShapeKind::Box: {
                auto* box = static_cast<const btBoxShape*>(s->shape.get());
                e.core = box->getHalfExtentsWithoutMargin();
                e.margin = box->getMargin();
                break;
            }
            case ShapeKind::Sphere:
                e.margin = static_cast<const btSphereShape*>(s->shape.get())->getRadius();
                break;
            case ShapeKind::Capsule: {
                auto* cap = static_cast<const btCapsuleShape*>(s->shape.get());
                e.axis = cap->getUpAxis();
                e.core[e.axis] = cap->getHalfHeight();
                e.margin = cap->getRadius();
                break;
            }
            case ShapeKind::Mesh:
                break;
        }
        entries_.push_back(e);
    }
    order_.resize(entries_.size());
    for (size_t i = 0; i < order_.size(); ++i) order_[i] = static_cast<int>(i);
    nodes_.clear();
    nodes_.reserve(2 * entries_.size() + 1);
    if (!entries_.empty()) Build(0, static_cast<int>(entries_.size()));
    // Leaves address entries directly: store them in tree order.
    std::vector<Entry> sorted;
    sorted.reserve(entries_.size());
    for (int i : order_) sorted.push_back(entries_[static_cast<size_t>(i)]);
    entries_.swap(sorted);
}

int StaticRayIndex::Build(int begin, int end) {
    const int index = static_cast<int>(nodes_.size());
    nodes_.emplace_back();
    btVector3 lo = entries_[static_cast<size_t>(order_[static_cast<size_t>(begin)])].lo;
    btVector3 hi = entries_[static_cast<size_t>(order_[static_cast<size_t>(begin)])].hi;
    btVector3 clo = (lo + hi) * 0.5f, chi = clo;
    for (int i = begin; i < end; ++i) {
        const Entry& e = entries_[static_cast<size_t>(order_[static_cast<size_t>(i)])];
        lo.setMin(e.lo);
        hi.setMax(e.hi);
        const btVector3 c = (e.lo + e.hi) * 0.5f;
        clo.setMin(c);
        chi.setMax(c);
    }
    nodes_[static_cast<size_t>(index)].lo = lo;
    nodes_[static_cast<size_t>(index)].hi = hi;
    if (end - begin <= LEAF_SIZE) {
        nodes_[static_cast<size_t>(index)].right = begin;
        nodes_[static_cast<size_t>(index)].count = end - begin;
        return index;
    }
    // Median split along the widest spread of the centres.
    const btVector3 spread = chi - clo;
    const int axis = spread.x() >= spread.y() && spread.x() >= spread.z() ? 0
                     : spread.y() >= spread.z()                           ? 1
                                                                          : 2;
    const int mid = (begin + end) / 2;
    std::nth_element(order_.begin() + begin, order_.begin() + mid, order_.begin() + end,
                     [&](int a, int b) {
                         const Entry& ea = entries_[static_cast<size_t>(a)];
                         const Entry& eb = entries_[static_cast<size_t>(b)];
                         return ea.lo[axis] + ea.hi[axis] < eb.lo[axis] + eb.hi[axis];
                     });
    const int left = Build(begin, mid);
    const int right = Build(mid, end);
    nodes_[static_cast<size_t>(index)].left = left;
    nodes_[static_cast<size_t>(index)].right = right;
    return index;
}

bool StaticRayIndex::Raycast(const btVector3& from, const btVector3& dir, float length,
                             uint32_t mask, bool hitTriggers, StaticRayHit& hit) {
    if (dirty_) Rebuild();
    if (nodes_.empty() || mask == 0) return false;
    btVector3 inv;
    for (int i = 0; i < 3; ++i) inv[i] = dir[i] == 0 ? LARGE : 1.0f / dir[i];
    const btVector3 to = from + dir * length;
    // The ray as Bullet's broadphase sees it.
    btVector3 rayDir = to - from;
    rayDir.normalize();
    btVector3 rayInv;
    for (int i = 0; i < 3; ++i) rayInv[i] = rayDir[i] == 0 ? BT_LARGE_FLOAT : 1.0f / rayDir[i];
    const float lambdaMax = rayDir.dot(to - from);
    bool found = false;
    // Near child first; a node entered beyond the best hit so far is skipped.
    struct Pending {
        int node;
        float enter;
    };
    Pending stack[64];
    int top = 0;
    float enter = 0;
    if (!EnterBox(nodes_[0].lo, nodes_[0].hi, from, inv, length, enter)) return false;
    stack[top++] = {0, enter};
    while (top > 0) {
        const Pending p = stack[--top];
        if (p.enter > hit.fraction * length) continue;
        const Node& node = nodes_[static_cast<size_t>(p.node)];
        if (node.left < 0) {
            for (int i = node.right; i < node.right + node.count; ++i) {
                const Entry& e = entries_[static_cast<size_t>(i)];
                float t = 0;
                if (!EnterBox(e.lo, e.hi, from, inv, length, t) || t > hit.fraction * length)
                    continue;
                const Collider* c = e.state->owner;
                if (c->isTrigger && !hitTriggers) continue;
                if (!((mask >> (c->gameObject()->layer & 31)) & 1u)) continue;
                if (!BulletSeesObject(*e.state->object, from, rayDir, rayInv, lambdaMax)) continue;
                if (TestEntry(e, from, to, length, hit)) found = true;
            }
            continue;
        }
        float ta = 0, tb = 0;
        const Node& a = nodes_[static_cast<size_t>(node.left)];
        const Node& b = nodes_[static_cast<size_t>(node.right)];
        const float best = hit.fraction * length;
        const bool hitA = EnterBox(a.lo, a.hi, from, inv, length, ta) && ta <= best;
        const bool hitB = EnterBox(b.lo, b.hi, from, inv, length, tb) && tb <= best;
        if (hitA && hitB) {
            if (ta <= tb) {
                stack[top++] = {node.right, tb};
                stack[top++] = {node.left, ta};
            } else {
                stack[top++] = {node.left, ta};
                stack[top++] = {node.right, tb};
            }
        } else if (hitA) {
            stack[top++] = {node.left, ta};
        } else if (hitB) {
            stack[top++] = {node.right, tb};
        }
    }
    return found;
}

bool StaticRayIndex::TestEntry(const Entry& e, const btVector3& from, const btVector3& to,
                               float length, StaticRayHit& hit) const {
    const ColliderState& s = *e.state;
    // Triangles: Bullet's own test, on this one object.
    if (e.kind == static_cast<int>(ShapeKind::Mesh)) return BulletDecides(e, from, to, hit);
    // A collider that holds the ray's start is not hit (the same test as the general query).
    if (PhysicsWorld::ContainsPoint(s, from)) return false;
    // Conservative advancement in the shape's frame, step for step as Bullet takes it. Where
    // float noise could tip one of its decisions the other way, or would be magnified past
    // 1e-4 along the ray (near-tangent steps), Bullet's own test decides instead.
    const btVector3 a = e.pose.invXform(from);
    const btVector3 b = e.pose.invXform(to);
    const btVector3 r = b - a;
    const float rInv = 1.0f / length;
    float dist = 0;
    btVector3 n;
    if (!Closest(e.kind, e.core, e.margin, e.axis, a, dist, n))
        return BulletDecides(e, from, to, hit);
    float lambda = 0, lastLambda = 0;
    int iterations = 0;
    bool touching = false;
    for (;;) {
        if (std::fabs(dist - CAST_TOLERANCE) < TOLERANCE_BAND)
            return BulletDecides(e, from, to, hit);
        if (!(dist > CAST_TOLERANCE)) break;
        if (++iterations > CAST_MAX_ITERATIONS) return BulletDecides(e, from, to, hit);
        const float approach = r.dot(n);
        if (std::fabs(approach) * rInv < SIGN_BAND) return BulletDecides(e, from, to, hit);
        lambda -= dist / approach;
        if (lambda > 1 || lambda < 0 || lambda <= lastLambda) {
            if (lambda > 1 && (lambda - 1) * length < END_BAND)
                return BulletDecides(e, from, to, hit);
            return false;
        }
        lastLambda = lambda;
        btVector3 p;
        p.setInterpolate3(a, b, lambda);
        if (!Closest(e.kind, e.core, e.margin, e.axis, p, dist, n))
            return BulletDecides(e, from, to, hit);
        if (dist < 0) {
            touching = true;
            break;
        }
    }
    const float approach = -n.dot(r) * rInv;  // cosine between the ray and the surface normal
    if (approach < STEEP_ENOUGH) {
        // A miss by direction is sure unless the ray nearly skims; a skimming hit is not sure.
        if (!touching && approach < -SIGN_BAND) return false;
        return BulletDecides(e, from, to, hit);
    }
    if (!(lambda < hit.fraction)) return false;
    hit.fraction = lambda;
    hit.normal = (e.pose.getBasis() * n).normalized();
    hit.collider = s.owner;
    return true;
}

bool StaticRayIndex::BulletDecides(const Entry& e, const btVector3& from, const btVector3& to,
                                   StaticRayHit& hit) const {
    ++fallbacks_;
    btCollisionWorld::ClosestRayResultCallback cb(from, to);
    cb.m_flags = btTriangleRaycastCallback::kF_FilterBackfaces |
                 btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    cb.m_closestHitFraction = hit.fraction;
    const btTransform rayFrom(btQuaternion::getIdentity(), from);
    const btTransform rayTo(btQuaternion::getIdentity(), to);
    const ColliderState& s = *e.state;
    btCollisionWorld::rayTestSingle(rayFrom, rayTo, s.object.get(), s.shape.get(), e.pose, cb);
    if (!cb.hasHit() || !(cb.m_closestHitFraction < hit.fraction)) return false;
    hit.fraction = cb.m_closestHitFraction;
    hit.normal = cb.m_hitNormalWorld.normalized();
    hit.collider = s.owner;
    return true;
}

}  // namespace engine
