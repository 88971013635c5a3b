// The 3D world behind the physics face: Bullet objects for colliders and bodies, the sync between
// transforms and bodies around each step, and the contact pairs that become messages. Only
// engine/physics sources (and the physics benchmark's raw baseline) include this.
#pragma once

#ifndef HUSHRUN_ENGINE_INTERNALS
#error "engine internals: code outside the engine uses the modules' public headers"
#endif

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/quaternion.h"
#include "engine/core/vector3.h"
#include "engine/physics/collider.h"
#include "engine/physics/contact_pairs.h"
#include "engine/physics/joints.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/internal/exact_rays.h"
#include "engine/physics/static_ray_index.h"

// The system's Bullet is built in single precision; our conversions assume it.
static_assert(sizeof(btScalar) == sizeof(float), "Bullet must be the single-precision build");

namespace engine {

inline btVector3 ToBt(const Vector3& v) {
    return {v.x, v.y, v.z};
}
inline Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quaternion FromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}

enum class ShapeKind : uint8_t { Box, Sphere, Capsule, Mesh };

// What a Bullet collision object's user pointer stands for.
enum ObjectOwnerKind : int { kOwnerCollider = 1, kOwnerBody = 2 };

struct BodyState;

// The shape parameters a collider was last built from; a change means a rebuild.
struct ShapeSignature {
    float values[12] = {};
    bool operator==(const ShapeSignature& o) const {
        for (int i = 0; i < 12; ++i)
            if (values[i] != o.values[i]) return false;
        return true;
    }
};

struct ColliderState {
    Collider* owner = nullptr;
    ShapeKind kind = ShapeKind::Box;
    BodyState* body = nullptr;  // the body it belongs to (triggers too), or null when static
    std::unique_ptr<btCollisionShape> shape;
    // Mesh data kept alive for the mesh shape.
    std::unique_ptr<btTriangleIndexVertexArray> meshData;
    std::vector<btScalar> meshVertices;
    std::vector<int> meshIndices;
    // Own Bullet object: static colliders, every trigger, mesh colliders. Null for a non-trigger
    // collider inside its body's compound.
    std::unique_ptr<btCollisionObject> object;
    int childIndex = -1;      // index in the body's compound, or -1
    btTransform localToBody;  // the shape's pose relative to its body (children only)
    ShapeSignature signature;
    Transform* parentSeen = nullptr;  // re-parenting may change which body it belongs to
    Vector3 lastPosition;
    Quaternion lastRotation;
    int layer = -1;  // its object's layer at the last step (own object only)
};

struct JointState {
    Joint* owner = nullptr;
    std::unique_ptr<btTypedConstraint> constraint;  // null until both bodies are in the world
    BodyState* a = nullptr;
    BodyState* b = nullptr;
};

struct BodyState {
    Rigidbody* owner = nullptr;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<ColliderState*> parts;     // non-trigger colliders, in compound order
    std::vector<ColliderState*> triggers;  // trigger colliders that move with the body
    bool shapeDirty = true;
    // Fields last pushed to Bullet.
    float mass = -1;
    bool kinematic = false;
    bool gravity = true;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    bool inWorld = false;
    // Pose last read from or written to the transform.
    Vector3 lastPosition;
    Quaternion lastRotation;
    // True poses after the last two steps (equal after a teleport), kept for every body so that
    // interpolation may be switched on at any time; and whether the transform holds a blend.
    Vector3 prevPosition, stepPosition;
    Quaternion prevRotation, stepRotation;
    bool blended = false;
    bool hasMovePosition = false, hasMoveRotation = false;
    Vector3 movePosition;
    Quaternion moveRotation;
    bool movedThisStep = false;
    Vector3 preStepVelocity;
    int layer = -1;  // its object's layer at the last step
};

// One pair of colliders that touch (or a trigger and what overlaps it).
struct ContactPair : PairRecord<Collider, ContactPoint> {
    Vector3 impulseOnA;
    void Restart() {
        PairRecord::Restart();
        impulseOnA = Vector3::zero;
    }
};

class PhysicsWorld : public Subsystem {
public:
    // The world, created and registered with the engine on first use.
    static PhysicsWorld& Get();

    void PhysicsStep(float dt) override;
    // Interpolated bodies: back to the true pose before the steps, blended after them.
    void BeforeFixedSteps() override;
    void AfterFixedSteps(float fraction) override;
    void Reset() override;
    void SettingsChanged() override;

    void AddCollider(Collider* c);
    void RemoveCollider(Collider* c);
    void AddBody(Rigidbody* rb);
    void RemoveBody(Rigidbody* rb);
    void AddJoint(Joint* j);
    void RemoveJoint(Joint* j);

    // Rebuilds shapes and bodies whose colliders changed (cheap when nothing did).
    void SyncStructure();
    // Queries call this: colliders added since the last step get their fields (usually set
    // right after AddComponent) before the query looks.
    void RefreshFresh();
    // Pushes moved transforms and changed fields to Bullet.
    void SyncTransforms();
    void SyncBodyFields(BodyState& b);
    // Gives every body the world gravity (after it changed) and wakes it.
    void ApplyGravity();

    // The collider a Bullet hit stands for (childIndex: compound child), or null.
    static Collider* ColliderOf(const btCollisionObject* o, int childIndex);
    // World pose of the collider's shape.
    static btTransform ShapePose(const ColliderState& s);
    // A box, sphere or capsule collider's shape for the exact ray tests; false for a mesh.
    static bool PrimitiveOf(const ColliderState& s, exact_rays::Primitive& p);
    static bool ContainsPoint(const ColliderState& s, const btVector3& p);
    static btVector3 ClosestPoint(const ColliderState& s, const btVector3& p);

    btDiscreteDynamicsWorld* bullet() { return world_.get(); }
    bool LayersCollide(int a, int b) const { return (matrix_[a & 31] >> (b & 31)) & 1u; }
    bool ShouldPair(const btCollisionObject* a, const btCollisionObject* b) const;

    // Cuts a ray of length maxDistance to the part inside the world's bounds; false when the ray
    // misses them.
    bool ClipRay(const btVector3& from, const btVector3& dir, float& maxDistance) const;

    // Static colliders for the fast ray path, and whether Raycast uses it (off: every ray goes
    // through Bullet's rayTest, for comparisons).
    StaticRayIndex staticRays;
    bool staticRayFastPath = true;
    // Layers of the colliders that belong to bodies, as of the last sync or structure change:
    // a ray whose mask misses them all needs no Bullet query at all.
    uint32_t BodyLayers();
    // Called with every Raycast's arguments when set (benchmarks record the rays they time).
    void (*rayObserver)(void* user, const Vector3& origin, const Vector3& direction,
                        float maxDistance, int layerMask) = nullptr;
    void* rayObserverUser = nullptr;

    Vector3 gravity;
    bool queriesHitTriggers = true;
    float defaultMaxAngularVelocity = 7.0f;
    uint32_t matrix_[32];
    // The matrix changed: every pair is filtered again before the next step.
    bool refilterAll_ = false;

private:
    PhysicsWorld();
    void CreateBullet();
    void ReadSettings();
    void BuildShape(ColliderState& s);
    void Refresh(ColliderState& s);
    ShapeSignature SignatureOf(const Collider& c) const;
    void Attach(ColliderState& s);  // into a body or as a static object
    void Detach(ColliderState& s);
    void RebuildBody(BodyState& b);
    void AddBodyToWorld(BodyState& b);
    void RemoveBodyFromWorld(BodyState& b);
    void UpdateObjectPose(ColliderState& s);
    // Puts the body at a pose set in code, with no blend from where it was.
    void Teleport(BodyState& b, const Vector3& p, const Quaternion& q);
    void CreateJoint(JointState& j);
    void DestroyJoint(JointState& j);
    void AfterStep();
    // Bullet filters a pair only when it is made: objects whose layer changed (or all, after the
    // matrix did) get a fresh broadphase proxy, so pairs are filtered anew at this step.
    void RefilterLayers();
    void CollectContacts();
    void DeliverMessages();
    // Ends the pairs of a collider leaving the world: Exit to the other side.
    void EndPairsOf(Collider* c);
    void Deliver(ContactPair& p, int kind);  // kind: a PairMessage
    void SendCollision(Collider* self, Collider* other, const ContactPair& p, bool selfIsA,
                       int kind);
    void SendTrigger(Collider* self, Collider* other, int kind);

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::unique_ptr<btOverlapFilterCallback> filter_;

    std::vector<ColliderState*> colliders_;  // owned
    std::vector<ColliderState*> fresh_;      // added since the last step
    std::vector<BodyState*> bodies_;         // owned
    // Records of colliders and bodies that left, kept for the next to come (pooled objects come
    // and go all game long), with their arrays' room.
    ColliderState* NewColliderState();
    BodyState* NewBodyState();
    void Recycle(ColliderState* s);
    void Recycle(BodyState* b);
    std::vector<ColliderState*> spareColliders_;           // owned
    std::vector<BodyState*> spareBodies_;                  // owned
    std::vector<JointState*> spareJoints_;                 // owned (a ragdoll's come and go)
    std::deque<std::vector<ColliderState*>> memberLists_;  // RemoveBody's, by nesting depth
    size_t memberDepth_ = 0;
    std::vector<JointState*> joints_;  // owned
    bool structureDirty_ = false;
    bool bodyLayersDirty_ = true;
    uint32_t bodyLayers_ = 0;

    PairTable<ContactPair> pairs_;
    uint32_t step_ = 0;
    MessageScratch<Collision> scratch_;
};

}  // namespace engine
