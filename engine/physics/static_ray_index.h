// The fast path for ray casts against static colliders: a bounding-volume tree over every static
// collider's Bullet object, rebuilt lazily when one enters, leaves or moves in the world.
//
// Boxes, spheres and capsules take the exact ray tests that the general query uses too, so both
// paths give the same hits; mesh colliders go to Bullet's own triangle test. Rays that leave the
// same point one after another (a vision cone's sweep) share one list of the colliders within
// their reach, culled once from the tree. Layers and trigger flags are read at query time, so a
// layer change is seen at once.
//
// Only engine/physics sources (and benchmarks and tests that compare paths) include this.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <vector>

#include "engine/physics/internal/exact_rays.h"

namespace engine {

class Collider;
struct ColliderState;

// The closest static hit of one ray.
struct StaticRayHit {
    Collider* collider = nullptr;
    float fraction = 1;  // of the ray's length
    btVector3 normal{0, 0, 0};
};

class StaticRayIndex {
public:
    // The world's static collider objects coming, going and moving (Bullet poses as of now).
    void Add(ColliderState* s);
    void Remove(ColliderState* s);
    void Moved(ColliderState* s);
    void Clear();

    // The closest static hit of the ray from `from` along the unit `dir` for `length` with a
    // fraction below `hit.fraction`, on the layers of `mask`; triggers only when `hitTriggers`.
    // Colliders that contain `from` are skipped. False (hit unchanged) when there is none.
    bool Raycast(const btVector3& from, const btVector3& dir, float length, uint32_t mask,
                 bool hitTriggers, StaticRayHit& hit);

    int size() const { return static_cast<int>(members_.size()); }
    // Ray tests handed to Bullet's own narrow phase (meshes).
    long fallbacks() const { return fallbacks_; }

private:
    struct Entry {
        btVector3 lo, hi;  // world box, a hair wider than the shape
        btTransform pose;  // the object's world pose
        exact_rays::Primitive shape;
        bool mesh = false;
        ColliderState* state = nullptr;
    };
    struct Node {
        btVector3 lo, hi;
        int left = -1;   // child node, or -1 for a leaf
        int right = -1;  // leaf: first entry
        int count = 0;   // leaf: number of entries
    };

    // One ray's terms, worked out once for every entry it meets.
    struct Ray {
        btVector3 from, dir, inv, to;
        float length = 0;
        uint32_t mask = 0;
        bool hitTriggers = true;
        // As Bullet's broadphase takes the segment; set on first use.
        mutable bool bulletTerms = false;
        mutable btVector3 rayInv;
        mutable float lambdaMax = 0;
    };
    // A shared list's entry: its box kept beside the others for a quick sweep.
    struct Candidate {
        btVector3 lo, hi;
        int entry = 0;
        float near = 0;  // distance from the list's point to the box
        // The box's bounding sphere, from the list's point: its centre, the centre's squared
        // distance and the squared radius.
        btVector3 centre;
        float centre2 = 0, reach2 = 0;
    };

    // The shared list of the rays from one point: good for rays from `from` no longer than
    // `radius` while the tree of `generation` stands. Kept in slots by the point, so a guard that
    // stands and turns finds its list again next frame.
    struct Batch {
        btVector3 from{0, 0, 0};
        float radius = -1;
        uint32_t generation = 0;
        std::vector<Candidate> list;
    };

    void Rebuild();
    int Build(int begin, int end);
    // The entries whose boxes reach within `radius` of `centre`, into the batch.
    void Gather(Batch& batch, const btVector3& centre, float radius);
    Batch& SlotOf(const btVector3& from);
    // Tests an entry whose box the ray meets; true when it gives a hit nearer than `hit`.
    bool TestEntry(const Entry& e, const Ray& ray, StaticRayHit& hit) const;

    std::vector<ColliderState*> members_;
    std::vector<Entry> entries_;
    std::vector<Entry> scratch_;
    std::vector<Node> nodes_;
    std::vector<int> order_;
    bool dirty_ = false;
    static constexpr int kBatchSlots = 256;
    std::vector<Batch> batches_;
    uint32_t generation_ = 1;  // of the tree; bumped by every rebuild
    btVector3 lastFrom_{BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT};
    mutable long fallbacks_ = 0;
};

}  // namespace engine
