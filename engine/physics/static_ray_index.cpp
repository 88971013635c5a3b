// The static colliders' ray index: its tree, its traversal, the shared lists of rays from one
// point, and the per-shape ray tests.
#include "engine/physics/static_ray_index.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/game_object.h"
#include "engine/physics/internal/physics_world_internal.h"

namespace engine {

namespace {

// Entry boxes are widened by this so that float noise in them never loses a hit; the exact test
// decides.
constexpr float AABB_SLACK = 1e-3f;
constexpr int LEAF_SIZE = 4;
// A zero direction component: a stand-in for its infinite inverse.
constexpr float LARGE = 1e18f;

// Whether the segment from `from` meets the box within [0, tMax]; tEnter is where it enters.
inline bool EnterBox(const btVector3& lo, const btVector3& hi, const btVector3& from,
                     const btVector3& inv, float tMax, float& tEnter) {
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

// The squared distance from c to the box (0 inside it).
inline float BoxDistance2(const btVector3& lo, const btVector3& hi, const btVector3& c) {
    float d2 = 0;
    for (int i = 0; i < 3; ++i) {
        const float v = c[i] < lo[i] ? lo[i] - c[i] : c[i] > hi[i] ? c[i] - hi[i] : 0.0f;
        d2 += v * v;
    }
    return d2;
}

inline bool BoxNearSphere(const btVector3& lo, const btVector3& hi, const btVector3& c, float r) {
    return BoxDistance2(lo, hi, c) <= r * r;
}

// Whether Bullet's broadphase lets the ray reach this object: its slab test against the object's
// leaf box in its tree, as the general query's rayTest runs it. Both paths then see the same
// objects even where a ray only grazes a box.
inline bool BulletSeesObject(const btCollisionObject& o, const btVector3& from,
                             const btVector3& rayInv, float lambdaMax) {
    const auto* proxy = static_cast<const btDbvtProxy*>(o.getBroadphaseHandle());
    if (!proxy || !proxy->leaf) return false;
    const btVector3 lo = proxy->leaf->volume.Mins();
    const btVector3 hi = proxy->leaf->volume.Maxs();
    float tmin = 0, tmax = 0;
    for (int i = 0; i < 3; ++i) {
        const bool neg = rayInv[i] < 0;
        const float a = ((neg ? hi : lo)[i] - from[i]) * rayInv[i];
        const float b = ((neg ? lo : hi)[i] - from[i]) * rayInv[i];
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
    ++generation_;
    lastFrom_.setValue(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
    dirty_ = false;
}

void StaticRayIndex::Rebuild() {
    dirty_ = false;
    ++generation_;
    entries_.clear();
    for (ColliderState* s : members_) {
        if (!s->object || !s->shape) continue;
        Entry e;
        e.state = s;
        e.pose = s->object->getWorldTransform();
        e.mesh = !PhysicsWorld::PrimitiveOf(*s, e.shape);
        s->shape->getAabb(e.pose, e.lo, e.hi);
        const btVector3 slack(AABB_SLACK, AABB_SLACK, AABB_SLACK);
        e.lo -= slack;
        e.hi += slack;
        entries_.push_back(e);
    }
    order_.resize(entries_.size());
    for (size_t i = 0; i < order_.size(); ++i) order_[i] = static_cast<int>(i);
    nodes_.clear();
    nodes_.reserve(2 * entries_.size() + 1);
    if (!entries_.empty()) Build(0, static_cast<int>(entries_.size()));
    // Leaves address entries directly: store them in tree order.
    scratch_.clear();
    scratch_.reserve(entries_.size());
    for (int i : order_) scratch_.push_back(entries_[static_cast<size_t>(i)]);
    entries_.swap(scratch_);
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

StaticRayIndex::Batch& StaticRayIndex::SlotOf(const btVector3& from) {
    if (batches_.empty()) {
        batches_.resize(kBatchSlots);
        // Room for a typical cone's neighbourhood, so lists seldom grow in play.
        for (Batch& b : batches_) b.list.reserve(32);
    }
    uint32_t bits[3];
    std::memcpy(bits, &from.x(), sizeof bits);
    const uint32_t h = bits[0] * 73856093u ^ bits[1] * 19349663u ^ bits[2] * 83492791u;
    return batches_[(h >> 8) % kBatchSlots];
}

void StaticRayIndex::Gather(Batch& batch, const btVector3& centre, float radius) {
    batch.list.clear();
    batch.from = centre;
    batch.radius = radius;
    batch.generation = generation_;
    if (nodes_.empty()) return;
    int stack[64];
    int top = 0;
    stack[top++] = 0;
    while (top > 0) {
        const Node& node = nodes_[static_cast<size_t>(stack[--top])];
        if (!BoxNearSphere(node.lo, node.hi, centre, radius)) continue;
        if (node.left >= 0) {
            stack[top++] = node.right;
            stack[top++] = node.left;
            continue;
        }
        for (int i = node.right; i < node.right + node.count; ++i) {
            const Entry& e = entries_[static_cast<size_t>(i)];
            const float d2 = BoxDistance2(e.lo, e.hi, centre);
            if (d2 > radius * radius) continue;
            Candidate c;
            c.lo = e.lo;
            c.hi = e.hi;
            c.entry = i;
            c.near = std::sqrt(d2);
            c.centre = (e.lo + e.hi) * 0.5f - centre;
            const float r = ((e.hi - e.lo) * 0.5f).length() + AABB_SLACK;
            c.reach2 = r * r;
            c.centre2 = c.centre.length2();
            batch.list.push_back(c);
        }
    }
    // Nearest first: a ray stops looking once the next box lies beyond its best hit.
    std::sort(batch.list.begin(), batch.list.end(),
              [](const Candidate& a, const Candidate& b) { return a.near < b.near; });
}

bool StaticRayIndex::Raycast(const btVector3& from, const btVector3& dir, float length,
                             uint32_t mask, bool hitTriggers, StaticRayHit& hit) {
    if (dirty_) Rebuild();
    if (nodes_.empty() || mask == 0) return false;
    Ray ray;
    ray.from = from;
    ray.dir = dir;
    ray.length = length;
    ray.mask = mask;
    ray.hitTriggers = hitTriggers;
    for (int i = 0; i < 3; ++i) ray.inv[i] = dir[i] == 0 ? LARGE : 1.0f / dir[i];
    ray.to = from + dir * length;
    const btVector3& inv = ray.inv;
    bool found = false;
    // Rays from a point met before use its list; a second ray in a row from a new point culls
    // one for every ray from there.
    const bool again = from == lastFrom_;
    lastFrom_ = from;
    Batch& batch = SlotOf(from);
    const bool listed =
        batch.generation == generation_ && batch.from == from && length <= batch.radius;
    if (listed || again) {
        if (!listed) Gather(batch, from, length);
        for (const Candidate& c : batch.list) {
            // Where the ray enters a box is no nearer than the box itself.
            if (c.near > hit.fraction * length) break;
            // A quick look at the box's bounding sphere first: a ray that starts outside it and
            // heads away, or passes beside it, misses the box.
            if (c.centre2 > c.reach2) {
                const float along = c.centre.dot(dir);
                if (along < 0 || c.centre2 - along * along > c.reach2) continue;
            }
            float t = 0;
            if (!EnterBox(c.lo, c.hi, from, inv, hit.fraction * length, t)) continue;
            if (TestEntry(entries_[static_cast<size_t>(c.entry)], ray, hit)) found = true;
        }
        return found;
    }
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
                if (!EnterBox(e.lo, e.hi, from, inv, hit.fraction * length, t)) continue;
                if (TestEntry(e, ray, hit)) found = true;
            }
            continue;
        }
        float ta = 0, tb = 0;
        const Node& a = nodes_[static_cast<size_t>(node.left)];
        const Node& b = nodes_[static_cast<size_t>(node.right)];
        const float best = hit.fraction * length;
        const bool hitA = EnterBox(a.lo, a.hi, from, inv, best, ta);
        const bool hitB = EnterBox(b.lo, b.hi, from, inv, best, tb);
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

bool StaticRayIndex::TestEntry(const Entry& e, const Ray& ray, StaticRayHit& hit) const {
    const btVector3& from = ray.from;
    const float length = ray.length;
    const ColliderState& s = *e.state;
    const Collider* c = s.owner;
    if (c->isTrigger && !ray.hitTriggers) return false;
    if (!((ray.mask >> (c->gameObject()->layer & 31)) & 1u)) return false;
    if (!ray.bulletTerms) {
        // The ray as Bullet's broadphase takes it (its segment's own direction and length),
        // worked out once per ray and only when an entry gets this far.
        btVector3 rayDir = ray.to - from;
        rayDir.normalize();
        for (int i = 0; i < 3; ++i)
            ray.rayInv[i] = rayDir[i] == 0 ? BT_LARGE_FLOAT : 1.0f / rayDir[i];
        ray.lambdaMax = rayDir.dot(ray.to - from);
        ray.bulletTerms = true;
    }
    if (!BulletSeesObject(*s.object, from, ray.rayInv, ray.lambdaMax)) return false;
    if (e.mesh) {
        // Triangles: Bullet's own test, on this one object.
        ++fallbacks_;
        const btVector3& to = ray.to;
        btCollisionWorld::ClosestRayResultCallback cb(from, to);
        cb.m_flags = btTriangleRaycastCallback::kF_FilterBackfaces |
                     btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
        cb.m_closestHitFraction = hit.fraction;
        const btTransform rayFrom(btQuaternion::getIdentity(), from);
        const btTransform rayTo(btQuaternion::getIdentity(), to);
        btCollisionWorld::rayTestSingle(rayFrom, rayTo, s.object.get(), s.shape.get(), e.pose, cb);
        if (!cb.hasHit() || !(cb.m_closestHitFraction < hit.fraction)) return false;
        hit.fraction = cb.m_closestHitFraction;
        hit.normal = cb.m_hitNormalWorld.normalized();
        hit.collider = s.owner;
        return true;
    }
    float t = 0;
    btVector3 n;
    if (!exact_rays::Cast(e.shape, e.pose, from, ray.dir, length, t, n)) return false;
    // A hit right at the ray's end counts, as in the general query.
    const float fraction = t / length;
    if (!(fraction < hit.fraction || (fraction == hit.fraction && !hit.collider))) return false;
    hit.fraction = fraction;
    hit.normal = n;
    hit.collider = s.owner;
    return true;
}

}  // namespace engine
