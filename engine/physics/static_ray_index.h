// The fast path for ray casts against static colliders: a bounding-volume tree over every static
// collider's Bullet object, rebuilt lazily when one enters, leaves or moves in the world, with
// ray tests that reproduce Bullet's own answers.
//
// Bullet casts a ray at a convex shape by conservative advancement on the shape's core inflated by
// its margin (a box becomes a box with rounded edges of the margin's radius), stopping once the
// ray point is within 1 mm. Walking the same steps with exact closest points gives the same hit
// fraction and normal at a fraction of the cost; mesh colliders go to Bullet's own triangle
// test. Layers and trigger flags are read at query time, so a layer change is seen at once, as
// Bullet's path sees it.
//
// Only engine/physics sources (and benchmarks and tests that compare paths) include this.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <vector>

namespace engine {

class Collider;
struct ColliderState;

// The closest static hit of one ray.
struct StaticRayHit {
    Collider* collider = nullptr;
    float fraction = 1;  // of the ray's length, as Bullet reports it
    btVector3 normal{0, 0, 0};
};

class StaticRayIndex {
public:
    // The world's static collider objects coming, going and moving (Bullet poses as of now).
    void Add(ColliderState* s);
    void Remove(ColliderState* s);
    void Moved(ColliderState* s);
    void Clear();

    // The closest static hit of the ray from `from` to from + dir * length with a fraction below
    // `hit.fraction`, on the layers of `mask`; triggers only when `hitTriggers`. Colliders that
    // contain `from` are skipped. False (hit unchanged) when there is none.
    bool Raycast(const btVector3& from, const btVector3& dir, float length, uint32_t mask,
                 bool hitTriggers, StaticRayHit& hit);

    int size() const { return static_cast<int>(members_.size()); }
    // Ray tests handed to Bullet's own narrow phase (meshes, and convex tests too close to call).
    long fallbacks() const { return fallbacks_; }

private:
    struct Entry {
        ColliderState* state = nullptr;
        btVector3 lo, hi;  // world box, widened like Bullet's broadphase boxes
        btTransform pose;  // the object's world pose
        btVector3 core;    // box: the core's half extents; capsule: half the segment on `axis`
        float margin = 0;  // the rounding radius (sphere and capsule: their radius)
        int kind = 0;      // a ShapeKind
        int axis = 1;      // capsule axis
    };
    struct Node {
        btVector3 lo, hi;
        int left = -1;   // child node, or -1 for a leaf
        int right = -1;  // leaf: first entry
        int count = 0;   // leaf: number of entries
    };

    void Rebuild();
    int Build(int begin, int end);
    bool TestEntry(const Entry& e, const btVector3& from, const btVector3& to, float length,
                   StaticRayHit& hit) const;
    bool BulletDecides(const Entry& e, const btVector3& from, const btVector3& to,
                       StaticRayHit& hit) const;

    std::vector<ColliderState*> members_;
    std::vector<Entry> entries_;
    std::vector<Node> nodes_;
    std::vector<int> order_;
    bool dirty_ = false;
    mutable long fallbacks_ = 0;
};

}  // namespace engine
