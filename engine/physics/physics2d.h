// The 2D physics face (XY plane, Box2D behind it): ray casts and the records of 2D contacts.
//
// Choices where the engine contract is silent:
// - A ray that starts inside a 2D collider does not hit it (Box2D's rule).
// - A kinematic 2D body reaches only dynamic bodies (Box2D pairs nothing else with it), so it
//   gets no trigger messages against static triggers, unlike the 3D world.
// - Messages are per pair of colliders and end at once when a collider leaves the world, with
//   Exit to the side that stays, as in 3D. Contact normals point towards the receiver.
// - The collision matrix and queriesHitTriggers are the 3D world's project settings.
#pragma once

#include <limits>
#include <vector>

#include "engine/core/layers.h"
#include "engine/core/object.h"
#include "engine/core/vector2.h"

namespace engine {

class Collider2D;
class GameObject;
class Rigidbody2D;
class Transform;

// The parties of hits and contacts are checked handles: null once destroyed.
struct RaycastHit2D {
    Ref<Collider2D> collider;
    Vector2 point;
    Vector2 normal;
    float distance = 0;
    float fraction = 0;  // of the cast's length (maxDistance, or the world's reach if infinite)
    Ref<Rigidbody2D> rigidbody;
    Ref<Transform> transform;
    // True when something was hit (and it still exists).
    explicit operator bool() const;
};

struct ContactPoint2D {
    Vector2 point;
    Vector2 normal;  // from the other collider towards this one
    float normalImpulse = 0;
    float separation = 0;
    Ref<Collider2D> collider;       // this side
    Ref<Collider2D> otherCollider;  // the other side
};

// What OnCollisionEnter2D/Stay2D/Exit2D receive; valid only during the call.
struct Collision2D {
    Ref<GameObject> gameObject;     // the other body's object (or the other collider's)
    Ref<Collider2D> collider;       // the other collider
    Ref<Collider2D> otherCollider;  // this side's collider
    Ref<Rigidbody2D> rigidbody;     // the other body
    Ref<Rigidbody2D> otherRigidbody;
    Ref<Transform> transform;
    Vector2 relativeVelocity;              // other's velocity minus this one's, before the step
    std::vector<ContactPoint2D> contacts;  // empty in Exit
    int contactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint2D& GetContact(int i) const { return contacts[static_cast<size_t>(i)]; }
};

class Physics2D {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    static Vector2 gravity();
    static void SetGravity(const Vector2& g);

    // The closest hit (empty record when none); the direction is normalised.
    static RaycastHit2D Raycast(const Vector2& origin, const Vector2& direction,
                                float distance = kInfinity,
                                int layerMask = LayerMask::kDefaultRaycastLayers);
    // Every hit along the ray, nearest first.
    static std::vector<RaycastHit2D> RaycastAll(const Vector2& origin, const Vector2& direction,
                                                float distance = kInfinity,
                                                int layerMask = LayerMask::kDefaultRaycastLayers);
};

}  // namespace engine
