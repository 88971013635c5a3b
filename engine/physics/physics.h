// The 3D physics face: ray casts, overlap queries, the world's settings and the records that
// contact messages and queries hand out. Bullet does the work behind it (physics_world.cpp).
//
// Choices where the engine contract is silent, as a conventional engine does them:
// - Queries see colliders added or removed at once, but transforms moved in code only after the
//   next physics step or SyncTransforms() (unless autoSyncTransforms is on).
// - A ray that starts inside a convex collider does not hit it; mesh colliders are one-sided
//   (a ray hits a triangle only from its front, the side its clockwise winding faces).
// - Contact and trigger messages are per pair of colliders. When a collider leaves the world
//   (disabled, its object deactivated or destroyed, its body removed) its open pairs end at once:
//   the other side, if it still exists, gets the Exit message then; the leaving side gets none.
//   The collider handed to the survivor may already be going away (Exists() is false for it,
//   and the Collision's handles answer null; GetEvenIfDestroying() still reaches it then).
// - Collision::relativeVelocity is the other body's velocity minus this one's, taken before the
//   step (so a ball falling onto the floor sees it coming up at the impact speed).
// - Collision::impulse and contact normals point towards the receiving side.
// - Drag: each fixed step velocity *= 1 / (1 + drag * dt) (likewise angular drag).
// - A body's centre of mass is its object's origin.
// - Ray casts against static boxes, spheres and capsules are exact (the box as authored, with
//   sharp edges; a ray that only touches a surface does not hit it); meshes and the colliders of
//   bodies get Bullet's answers (its convex test stops within about 1 mm and rounds box edges).
// - Raycast answers static colliders from an index of its own with the same tests (see
//   static_ray_index.h) and asks Bullet only about bodies. Whether a ray's mask can reach any
//   body is judged from the bodies' collider layers as of the last step or SyncTransforms(), so a
//   body collider moved to another layer in code is seen there after the next sync, like a moved
//   transform. Static colliders' layers count at once.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/layers.h"
#include "engine/core/object.h"
#include "engine/core/quaternion.h"
#include "engine/core/vector3.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// How AddForce and AddTorque change a body's motion (dt the fixed step, m the mass).
enum class ForceMode {
    Force,           // dv = F dt / m, spread over the next step
    Acceleration,    // dv = F dt
    Impulse,         // dv = F / m, at once
    VelocityChange,  // dv = F, at once
};

// One ray or shape cast hit. Empty (no collider, zero values) when nothing was hit. The parties
// are checked handles: a record kept past the frame answers null once they are destroyed.
struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0;  // world units from the cast's origin
    Ref<Collider> collider;
    Ref<Rigidbody> rigidbody;  // the collider's body, or null for a static collider
    Ref<Transform> transform;  // the body's transform, else the collider's
};

// One point of a contact, as seen by the receiver of the message.
struct ContactPoint {
    Vector3 point;
    Vector3 normal;        // points from the other collider towards this one
    float separation = 0;  // negative when penetrating
    Ref<Collider> thisCollider;
    Ref<Collider> otherCollider;
};

// What OnCollisionEnter/Stay/Exit receive: the other party and the contact of this step. The
// parties are checked handles, so a copy kept past the call (or read after an earlier receiver
// destroyed the other party) answers null instead of dangling.
struct Collision {
    Ref<GameObject> gameObject;  // the other body's object (or the other collider's)
    Ref<Collider> collider;      // the other collider
    Ref<Rigidbody> rigidbody;    // the other body, or null when it is static
    Ref<Transform> transform;
    Vector3 impulse;           // total impulse of the step on this side, in newton seconds
    Vector3 relativeVelocity;  // other's velocity minus this one's, before the step
    std::vector<ContactPoint> contacts;  // empty in Exit
    int contactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& GetContact(int i) const { return contacts[static_cast<size_t>(i)]; }
};

class Physics {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // World gravity (m/s^2); starts from the project settings at every engine reset.
    static Vector3 gravity();
    static void SetGravity(const Vector3& g);
    // Whether queries hit trigger colliders (project setting queriesHitTriggers).
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool value);
    // Default cap of new bodies' angular speed (rad/s).
    static float defaultMaxAngularVelocity();
    // When on, every query first pushes moved transforms to the world (costs a walk of all
    // colliders per query).
    static inline bool autoSyncTransforms = false;

    // The layer collision matrix in force (starts from the project settings at every reset).
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);

    // Pushes transforms moved in code to the world now (the step does this by itself).
    static void SyncTransforms();

    // The closest hit along the ray within maxDistance on the layers of layerMask. The direction
    // is normalised; a zero direction hits nothing. Colliders that contain the origin are skipped.
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = kInfinity,
                        int layerMask = LayerMask::kDefaultRaycastLayers);
    static bool Raycast(const Vector3& origin, const Vector3& direction,
                        float maxDistance = kInfinity,
                        int layerMask = LayerMask::kDefaultRaycastLayers);
    // Every hit along the ray (one per collider), in no promised order.
    static std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                              float maxDistance = kInfinity,
                                              int layerMask = LayerMask::kDefaultRaycastLayers);
    // Like RaycastAll into `results`; returns how many were written (at most maxResults).
    static int RaycastNonAlloc(const Vector3& origin, const Vector3& direction, RaycastHit* results,
                               int maxResults, float maxDistance = kInfinity,
                               int layerMask = LayerMask::kDefaultRaycastLayers);
    // Sweeps a sphere of `radius` from origin along direction; the closest hit. Colliders the
    // sphere already overlaps at the start are skipped.
    static bool SphereCast(const Vector3& origin, float radius, const Vector3& direction,
                           RaycastHit& hit, float maxDistance = kInfinity,
                           int layerMask = LayerMask::kDefaultRaycastLayers);
    // Colliders touching or inside the sphere.
    static std::vector<Collider*> OverlapSphere(const Vector3& position, float radius,
                                                int layerMask = LayerMask::kEverything);
    static bool CheckSphere(const Vector3& position, float radius,
                            int layerMask = LayerMask::kDefaultRaycastLayers);
};

}  // namespace engine
