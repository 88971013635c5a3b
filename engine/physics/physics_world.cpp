// The 3D world: Bullet set-up, colliders and bodies entering and leaving, the transform sync
// around each step, joints, and contact pairs turned into messages.
//
// Index: [setup] [colliders] [bodies] [joints] [sync] [step] [contacts] [messages]
#include "engine/physics/internal/bullet_memory.h"
#include "engine/physics/internal/physics_world_internal.h"

#include <BulletCollision/CollisionShapes/btTriangleShape.h>

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/project_settings.h"
#include "engine/core/transform.h"

namespace engine {

namespace {

// Contact points further apart than this do not count as touching (metres).
constexpr float CONTACT_OFFSET = 0.01f;
// Below these speeds for a while a body falls asleep (m/s, rad/s).
constexpr float SLEEP_LINEAR = 0.1f;
constexpr float SLEEP_ANGULAR = 0.1f;
constexpr float DEFAULT_FRICTION = 0.6f;
// Upper bound for a box's collision margin; BuildShape picks a smaller one for thin boxes.
constexpr float BOX_MARGIN = 0.04f;

btEmptyShape& EmptyShape() {
    static btEmptyShape shape;
    return shape;
}

// Compares exactly, with no tolerance. That works because the code that writes a transform reads
// the value back into the last pose, rounding included, so a difference means somebody else moved
// it. A quaternion and its negation count as different here, although they are the same rotation.
bool SamePose(const Vector3& p, const Quaternion& q, const Vector3& lp, const Quaternion& lq) {
    return p.x == lp.x && p.y == lp.y && p.z == lp.z && q.x == lq.x && q.y == lq.y && q.z == lq.z &&
           q.w == lq.w;
}

Vector3 Abs(const Vector3& v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

// Mesh colliders fall through to a zero centre, as their vertices already carry the offset.
Vector3 CenterOf(const Collider& c) {
    if (auto* b = dynamic_cast<const BoxCollider*>(&c)) return b->center;
    if (auto* s = dynamic_cast<const SphereCollider*>(&c)) return s->center;
    if (auto* k = dynamic_cast<const CapsuleCollider*>(&c)) return k->center;
    return {};
}

// Where the collider's shape sits in the world, from its transform.
btTransform DesiredPose(const Collider& c) {
    const Transform* t = c.transform();
    Quaternion rot = t->rotation();
    // The centre is scaled with the signed scale before it is rotated, so a mirrored object puts
    // its centre on the other side, while BuildShape sizes boxes, spheres and capsules by the
    // absolute scale. Centre (0.5, 0, 0) under scale (2, 1, 1) gives an offset of (1, 0, 0) before
    // rotation.
    Vector3 offset = rot * Vector3::Scale(t->lossyScale(), CenterOf(c));
    return btTransform(ToBt(rot), ToBt(t->position() + offset));
}

// A body's pose leaves out scale and collider centres; those go into the child poses in
// RebuildBody. Bullet takes a body's origin as its centre of mass, so the mass is centred on the
// transform's origin.
btTransform TransformPose(const Transform* t) {
    return btTransform(ToBt(t->rotation()), ToBt(t->position()));
}

// Once installed, this callback replaces Bullet's own group and mask test, so the filter bits
// passed when an object is added do not decide what pairs up. It reads the user pointer and user
// index, which must therefore be set before an object enters the world.
class LayerFilter : public btOverlapFilterCallback {
public:
    explicit LayerFilter(const PhysicsWorld* w) : world_(w) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        return world_->ShouldPair(static_cast<const btCollisionObject*>(p0->m_clientObject),
                                  static_cast<const btCollisionObject*>(p1->m_clientObject));
    }

private:
    const PhysicsWorld* world_;
};

}  // namespace

// [setup]

PhysicsWorld& PhysicsWorld::Get() {
    // Built on the first call and registered with the engine in the same initialiser, so
    // registration happens once. Nothing here deletes it, so it is not torn down with the other
    // statics at exit.
    static PhysicsWorld* world = [] {
        auto* w = new PhysicsWorld();
        Engine::AddSubsystem(w, 100);
        return w;
    }();
    return *world;
}

PhysicsWorld::PhysicsWorld() {
    // Has to come before the first Bullet object is made: memory taken from one allocator must not
    // be handed back to another.
    InstallBulletMemoryPool();
    // Pooled objects leave and come back all game long: room for their records up front.
    spareColliders_.reserve(256);
    spareBodies_.reserve(128);
    spareJoints_.reserve(128);
    for (int i = 0; i < 32; ++i) spareColliders_.push_back(new ColliderState());
    for (int i = 0; i < 16; ++i) spareBodies_.push_back(NewBodyState());
    // Before CreateBullet, which passes the gravity read here to the new world.
    ReadSettings();
    CreateBullet();
}

// Copies the project's values into the world. Existing broadphase pairs were filtered with the old
// matrix, so a caller with a live world must also ask for a refilter, as SettingsChanged does.
void PhysicsWorld::ReadSettings() {
    const ProjectSettings& ps = ProjectSettings::Current();
    gravity = ps.gravity;
    queriesHitTriggers = ps.queriesHitTriggers;
    defaultMaxAngularVelocity = ps.defaultMaxAngularVelocity;
    for (int i = 0; i < 32; ++i) matrix_[i] = ps.collisionMatrix[static_cast<size_t>(i)];
}

// The old parts are freed in reverse order of use: the world holds plain pointers to the solver,
// broadphase and dispatcher, and the dispatcher to the configuration. They are then built the
// other way round. Objects and constraints must have left the old world before this is called.
void PhysicsWorld::CreateBullet() {
    world_.reset();
    solver_.reset();
    broadphase_.reset();
    dispatcher_.reset();
    config_.reset();
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                       solver_.get(), config_.get());
    filter_ = std::make_unique<LayerFilter>(this);
    world_->getPairCache()->setOverlapFilterCallback(filter_.get());
    world_->setGravity(ToBt(gravity));
}

// Joints go first because their constraints refer to the bodies, then the colliders' own objects,
// then the bodies. Objects are taken out of the world before their state is deleted, so that
// Bullet holds no pointer to freed memory when CreateBullet drops the old world.
void PhysicsWorld::Reset() {
    // Everything should have left through OnDisable; whatever is left goes without messages.
    pairs_.Clear();
    for (JointState* j : joints_) {
        if (j->constraint) world_->removeConstraint(j->constraint.get());
        if (Exists(j->owner)) j->owner->SetState(nullptr);
        delete j;
    }
    joints_.clear();
    for (ColliderState* s : colliders_) {
        if (s->object) world_->removeCollisionObject(s->object.get());
        delete s;
    }
    colliders_.clear();
    fresh_.clear();
    staticRays.Clear();
    bodyLayersDirty_ = true;
    for (BodyState* b : bodies_) {
        if (b->inWorld) world_->removeRigidBody(b->body.get());
        delete b;
    }
    bodies_.clear();
    structureDirty_ = false;
    step_ = 0;
    ReadSettings();
    CreateBullet();
}

void PhysicsWorld::SettingsChanged() {
    ReadSettings();
    world_->setGravity(ToBt(gravity));
    // The pair cache keeps answers given under the old matrix. The next RefilterLayers sees this
    // flag and has the filter asked again for the objects in the world.
    refilterAll_ = true;
}

// Decides whether two objects may form a pair at all. Two static objects do not, nor do two
// objects of one body. After the layer check a trigger pairs with anything left, even a kinematic
// trigger with a static wall, while two solids need at least one dynamic body: two kinematic
// platforms pass through each other.
bool PhysicsWorld::ShouldPair(const btCollisionObject* a, const btCollisionObject* b) const {
    auto info = [](const btCollisionObject* o, const BodyState*& body, bool& trigger, int& layer) {
        if (o->getUserIndex() == kOwnerBody) {
            // A body's own object stands for its solid parts, so it is no trigger and the layer of
            // the body's game object counts, not the layers of the part colliders. A collider with
            // an object of its own uses its own layer.
            body = static_cast<const BodyState*>(o->getUserPointer());
            trigger = false;
            layer = body->owner->gameObject()->layer;
        } else {
            auto* s = static_cast<const ColliderState*>(o->getUserPointer());
            body = s->body;
            trigger = s->owner->isTrigger;
            layer = s->owner->gameObject()->layer;
        }
    };
    const BodyState *ba = nullptr, *bb = nullptr;
    bool ta = false, tb = false;
    int la = 0, lb = 0;
    info(a, ba, ta, la);
    info(b, bb, tb, lb);
    if (!ba && !bb) return false;
    // Both being null was ruled out above, so equality here means one shared body, such as a
    // trigger against the compound it rides on.
    if (ba == bb) return false;
    if (!LayersCollide(la, lb)) return false;
    if (ta || tb) return true;
    const bool dynA = ba && !ba->kinematic;
    const bool dynB = bb && !bb->kinematic;
    return dynA || dynB;
}

// Maps a contact side back to a collider. For a body the child index selects the part, which
// relies on RebuildBody adding children in the order of parts. For a standalone collider the index
// is ignored, since on a mesh it is a triangle and not a child. An index out of range gives null.
Collider* PhysicsWorld::ColliderOf(const btCollisionObject* o, int childIndex) {
    if (!o) return nullptr;
    if (o->getUserIndex() == kOwnerCollider)
        return static_cast<const ColliderState*>(o->getUserPointer())->owner;
    if (o->getUserIndex() == kOwnerBody) {
        auto* b = static_cast<const BodyState*>(o->getUserPointer());
        if (childIndex >= 0 && childIndex < static_cast<int>(b->parts.size()))
            return b->parts[static_cast<size_t>(childIndex)]->owner;
    }
    return nullptr;
}

// [colliders]

ShapeSignature PhysicsWorld::SignatureOf(const Collider& c) const {
    // The signature holds what should cause a shape rebuild or a new attachment: scale, centre,
    // sizes and the trigger flag. Slots from 6 up mean different things per collider class.
    // Position and rotation stay out, because moving a collider needs no new shape.
    ShapeSignature sig;
    float* v = sig.values;
    Vector3 s = Abs(c.transform()->lossyScale());
    v[0] = s.x;
    v[1] = s.y;
    v[2] = s.z;
    Vector3 center = CenterOf(c);
    v[3] = center.x;
    v[4] = center.y;
    v[5] = center.z;
    v[11] = c.isTrigger ? 1.0f : 0.0f;
    if (auto* b = dynamic_cast<const BoxCollider*>(&c)) {
        v[6] = b->size.x;
        v[7] = b->size.y;
        v[8] = b->size.z;
    } else if (auto* sp = dynamic_cast<const SphereCollider*>(&c)) {
        v[6] = sp->radius;
    } else if (auto* k = dynamic_cast<const CapsuleCollider*>(&c)) {
        v[6] = k->radius;
        v[7] = k->height;
        v[8] = static_cast<float>(k->direction);
    } else if (auto* m = dynamic_cast<const MeshCollider*>(&c)) {
        // A mesh is tracked by its version number, which saves comparing its vertices on each
        // sync.
        v[6] = static_cast<float>(m->meshVersion());
    }
    return sig;
}

// Makes the Bullet shape and the signature that Refresh later compares against. The old shape is
// freed here, so the collider must be detached first, and a compound that held the old shape has
// to be rebuilt before the world is used again.
void PhysicsWorld::BuildShape(ColliderState& s) {
    const Collider& c = *s.owner;
    const Vector3 scale = Abs(c.transform()->lossyScale());
    s.signature = SignatureOf(c);
    s.meshData.reset();
    if (auto* b = dynamic_cast<const BoxCollider*>(&c)) {
        s.kind = ShapeKind::Box;
        // Bullet wants half extents: size (2, 1, 1) under scale (1, 3, 1) gives (1, 1.5, 0.5). The
        // floor of 0.0001 keeps a flat or zero-sized box from having no thickness.
        Vector3 half = Abs(Vector3::Scale(b->size, scale)) * 0.5f;
        half = Vector3::Max(half, Vector3{1e-4f, 1e-4f, 1e-4f});
        auto shape = std::make_unique<btBoxShape>(ToBt(half));
        // The margin stays within a quarter of the thinnest half extent. A thinnest half of 0.5
        // gives the full 0.04, one of 0.02 gives 0.005.
        shape->setMargin(std::min(BOX_MARGIN, 0.25f * std::min({half.x, half.y, half.z})));
        s.shape = std::move(shape);
    } else if (auto* sp = dynamic_cast<const SphereCollider*>(&c)) {
        s.kind = ShapeKind::Sphere;
        // A sphere cannot be stretched, so the largest axis wins: radius 0.5 under scale (1, 2, 1)
        // becomes 1.
        float r = std::fabs(sp->radius) * std::max({scale.x, scale.y, scale.z});
        s.shape = std::make_unique<btSphereShape>(std::max(r, 1e-4f));
    } else if (auto* k = dynamic_cast<const CapsuleCollider*>(&c)) {
        s.kind = ShapeKind::Capsule;
        int dir = std::clamp(k->direction, 0, 2);
        float along = scale[dir];
        // The radius follows the larger of the two axes across the capsule, and the height follows
        // the axis along it.
        float across = std::max(scale[(dir + 1) % 3], scale[(dir + 2) % 3]);
        float r = std::max(std::fabs(k->radius) * across, 1e-4f);
        // The collider's height includes both caps, whereas Bullet takes just the cylinder between
        // them. Height 2 with radius 0.5 leaves a cylinder of 1; height 1 or less with that radius
        // leaves 0, which is a sphere.
        float cyl = std::max(0.0f, std::fabs(k->height) * along - 2.0f * r);
        if (dir == 0)
            s.shape = std::make_unique<btCapsuleShapeX>(r, cyl);
        else if (dir == 1)
            s.shape = std::make_unique<btCapsuleShape>(r, cyl);
        else
            s.shape = std::make_unique<btCapsuleShapeZ>(r, cyl);
    } else if (auto* m = dynamic_cast<const MeshCollider*>(&c)) {
        s.kind = ShapeKind::Mesh;
        s.meshVertices.clear();
        for (const Vector3& v : m->vertices()) {
            // The scale is baked into the vertices with its sign, so mirrored meshes come out
            // mirrored.
            Vector3 w = Vector3::Scale(v, m->transform()->lossyScale());
            s.meshVertices.insert(s.meshVertices.end(), {w.x, w.y, w.z});
        }
        s.meshIndices = m->triangles();
        // Fewer than three indices make no triangle, so an empty shape takes the place of a tree
        // over nothing.
        if (s.meshIndices.size() < 3) {
            s.shape = std::make_unique<btEmptyShape>();
        } else {
            btIndexedMesh part;
            // Whole triangles are counted, so leftover indices are dropped: 7 indices make 2
            // triangles.
            part.m_numTriangles = static_cast<int>(s.meshIndices.size() / 3);
            part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(s.meshIndices.data());
            part.m_triangleIndexStride = 3 * sizeof(int);
            part.m_numVertices = static_cast<int>(s.meshVertices.size() / 3);
            part.m_vertexBase = reinterpret_cast<const unsigned char*>(s.meshVertices.data());
            part.m_vertexStride = 3 * sizeof(btScalar);
            // Bullet does not copy the arrays. The mesh shape reads meshVertices and meshIndices
            // through meshData, so these vectors must stay in place and unchanged for as long as
            // the shape is in use.
            s.meshData = std::make_unique<btTriangleIndexVertexArray>();
            s.meshData->addIndexedMesh(part, PHY_INTEGER);
            s.shape = std::make_unique<btBvhTriangleMeshShape>(s.meshData.get(), true);
        }
    }
}

void PhysicsWorld::AddCollider(Collider* c) {
    // A collider that already has state is in the world, so a second add does nothing.
    if (c->state()) return;
    ColliderState* s = NewColliderState();
    s->owner = c;
    c->SetState(s);
    colliders_.push_back(s);
    // Fields may still be set after the collider was added. Being on this list lets RefreshFresh
    // look at it again without checking the whole world.
    fresh_.push_back(s);
    // Attach reads the kind and the shape, so the shape has to be built first.
    BuildShape(*s);
    Attach(*s);
}

// Gives the collider one of three forms. A solid collider under a live body becomes a part of that
// body's compound and has no object of its own. A trigger under a body gets a kinematic object
// that follows the transform. The rest become static objects. The collider must be detached when
// this is called.
void PhysicsWorld::Attach(ColliderState& s) {
    Collider* c = s.owner;
    s.parentSeen = c->transform()->parent();
    // Mesh colliders do not join a body and stay static even below one. A body component without
    // state does not count either; AddBody gathers its colliders once it has state.
    Rigidbody* rb = s.kind == ShapeKind::Mesh ? nullptr : c->GetComponentInParent<Rigidbody>();
    BodyState* body = rb ? rb->state() : nullptr;
    s.body = body;
    s.childIndex = -1;
    if (body) bodyLayersDirty_ = true;
    if (body && !c->isTrigger) {
        body->parts.push_back(&s);
        // The part does not collide until RebuildBody has put it into the compound, so callers
        // rebuild dirty bodies afterwards.
        body->shapeDirty = true;
        structureDirty_ = true;
        return;
    }
    auto obj = std::make_unique<btCollisionObject>();
    obj->setCollisionShape(s.shape.get());
    obj->setUserPointer(&s);
    obj->setUserIndex(kOwnerCollider);
    obj->setFriction(DEFAULT_FRICTION);
    int flags = 0;
    // Bullet still reports contacts for such an object, which CollectContacts needs, but the
    // solver does not push anything apart.
    if (c->isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (body) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        // Bullet skips pairs in which neither object is active. Kept awake, the trigger goes on
        // noticing bodies that have fallen asleep inside it.
        obj->setActivationState(DISABLE_DEACTIVATION);
        body->triggers.push_back(&s);
    } else {
        flags |= btCollisionObject::CF_STATIC_OBJECT;
    }
    obj->setCollisionFlags(flags);
    btTransform pose = DesiredPose(*c);
    obj->setWorldTransform(pose);
    obj->setInterpolationWorldTransform(pose);
    // The pose the object was placed from, so that UpdateObjectPose does nothing until the
    // transform really moves.
    s.lastPosition = c->transform()->position();
    s.lastRotation = c->transform()->rotation();
    s.object = std::move(obj);
    // Last of the set-up: adding the object can call the layer filter at once, and the filter
    // reads the user pointer, the user index and s.body.
    world_->addCollisionObject(s.object.get(), btBroadphaseProxy::DefaultFilter,
                               btBroadphaseProxy::AllFilter);
    if (!body) staticRays.Add(&s);
}

// Undoes Attach and leaves the collider with neither body nor object, the state by which AddBody
// recognises colliders that need attaching again. It just marks a compound dirty; the old child
// stays in it until RebuildBody, so the shape must not be freed and then used in between.
void PhysicsWorld::Detach(ColliderState& s) {
    // Static colliders alone are in staticRays, and this test needs s.body before it is cleared
    // below.
    if (!s.body) staticRays.Remove(&s);
    bodyLayersDirty_ = true;
    if (s.object) {
        world_->removeCollisionObject(s.object.get());
        s.object.reset();
    }
    if (BodyState* b = s.body) {
        if (std::erase(b->parts, &s) > 0) {
            b->shapeDirty = true;
            structureDirty_ = true;
        }
        std::erase(b->triggers, &s);
    }
    s.body = nullptr;
    s.childIndex = -1;
}

void PhysicsWorld::RemoveCollider(Collider* c) {
    ColliderState* s = c->state();
    if (!s) return;
    // Comes first, while the collider still has its state and its body, because the exit messages
    // read both.
    EndPairsOf(c);
    // Kept aside because Detach clears s->body.
    BodyState* body = s->body;
    Detach(*s);
    // Rebuild at once: the compound must not keep a child whose shape goes now.
    if (body) RebuildBody(*body);
    std::erase(colliders_, s);
    std::erase(fresh_, s);
    c->SetState(nullptr);
    Recycle(s);
}

ColliderState* PhysicsWorld::NewColliderState() {
    if (spareColliders_.empty()) return new ColliderState();
    ColliderState* s = spareColliders_.back();
    spareColliders_.pop_back();
    return s;
}

// The state must already be out of the world and out of the lists, as the next NewColliderState
// may hand the same pointer to another collider.
void PhysicsWorld::Recycle(ColliderState* s) {
    // Fresh fields; the mesh arrays keep their room. Bullet's objects go back to its pool.
    std::vector<btScalar> vertices = std::move(s->meshVertices);
    std::vector<int> indices = std::move(s->meshIndices);
    vertices.clear();
    indices.clear();
    *s = ColliderState();
    s->meshVertices = std::move(vertices);
    s->meshIndices = std::move(indices);
    spareColliders_.push_back(s);
}

BodyState* PhysicsWorld::NewBodyState() {
    if (spareBodies_.empty()) {
        // Room for a body's colliders from the start: a spare body taken in play (a ragdoll's
        // bone woken by a strike) then gathers its parts without growing the lists.
        auto* fresh = new BodyState();
        fresh->parts.reserve(8);
        fresh->triggers.reserve(4);
        return fresh;
    }
    BodyState* b = spareBodies_.back();
    spareBodies_.pop_back();
    return b;
}

// Clearing a vector keeps its capacity, so the two lists are carried across the reset and the next
// body gathers its colliders without allocating. As with colliders, no list may still hold the
// pointer.
void PhysicsWorld::Recycle(BodyState* b) {
    std::vector<ColliderState*> parts = std::move(b->parts);
    std::vector<ColliderState*> triggers = std::move(b->triggers);
    parts.clear();
    triggers.clear();
    *b = BodyState();
    b->parts = std::move(parts);
    b->triggers = std::move(triggers);
    spareBodies_.push_back(b);
}

// [bodies]

void PhysicsWorld::AddBody(Rigidbody* rb) {
    if (rb->state()) return;
    BodyState* b = NewBodyState();
    b->owner = rb;
    // Set before the colliders are gathered: Attach finds the body through rb->state() and would
    // make them static if it were still null.
    rb->SetState(b);
    bodies_.push_back(b);
    // There is no motion state, so this file copies poses between transforms and bodies itself.
    // The body starts with the empty shape and gets its compound in RebuildBody.
    btRigidBody::btRigidBodyConstructionInfo info(rb->mass, nullptr, &EmptyShape());
    info.m_friction = DEFAULT_FRICTION;
    info.m_linearSleepingThreshold = SLEEP_LINEAR;
    info.m_angularSleepingThreshold = SLEEP_ANGULAR;
    b->body = std::make_unique<btRigidBody>(info);
    b->body->setUserPointer(b);
    b->body->setUserIndex(kOwnerBody);
    // Without this flag Bullet would give the body the world's gravity on adding. Here gravity is
    // set per body, so that useGravity can be honoured.
    b->body->setFlags(b->body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    const Transform* t = rb->transform();
    // The last pose is what the transform held when physics last looked, used to notice moves made
    // in code. The previous and step poses are the two ends of the interpolation. Starting them
    // equal keeps the body from being blended in from somewhere else.
    b->lastPosition = b->prevPosition = b->stepPosition = t->position();
    b->lastRotation = b->prevRotation = b->stepRotation = t->rotation();
    b->body->setWorldTransform(TransformPose(t));
    b->body->setInterpolationWorldTransform(TransformPose(t));
    // Colliders below that now belong to this body (rather than static or a body further up).
    for (ColliderState* s : colliders_) {
        if (!s->owner->transform()->IsChildOf(t)) continue;
        if (s->kind == ShapeKind::Mesh) continue;
        // A collider belongs to the nearest body above it, so one that sits below a nested body
        // stays with that body.
        if (s->owner->GetComponentInParent<Rigidbody>() != rb) continue;
        Detach(*s);
    }
    for (ColliderState* s : colliders_)
        if (!s->body && !s->object) Attach(*s);
    b->mass = -1;  // force the fields through
    // The mass and the kinematic flag must be settled before the body is added, because Bullet
    // sorts bodies into static and moving at that point.
    SyncBodyFields(*b);
    AddBodyToWorld(*b);
    // Covers the new body as well as a body further up that has just lost colliders to it.
    for (BodyState* other : bodies_)
        if (other->shapeDirty) RebuildBody(*other);
}

void PhysicsWorld::AddBodyToWorld(BodyState& b) {
    if (b.inWorld) return;
    world_->addRigidBody(b.body.get());
    b.inWorld = true;
    // Set by hand after adding, because the body is flagged to ignore the world's gravity.
    b.body->setGravity(ToBt(b.gravity && !b.kinematic ? gravity : Vector3::zero));
}

void PhysicsWorld::RemoveBodyFromWorld(BodyState& b) {
    if (!b.inWorld) return;
    world_->removeRigidBody(b.body.get());
    b.inWorld = false;
}

// Takes the body out and hands its colliders on. Constraints go first, since they refer to the
// body; the joints themselves stay in joints_ and are tried again by a later sync.
void PhysicsWorld::RemoveBody(Rigidbody* rb) {
    BodyState* b = rb->state();
    if (!b) return;
    for (JointState* j : joints_)
        if (j->a == b || j->b == b) DestroyJoint(*j);
    RemoveBodyFromWorld(*b);
    // Exit handlers may remove other bodies meanwhile: each nesting depth has its own list.
    if (memberLists_.size() <= memberDepth_) memberLists_.resize(memberDepth_ + 1);
    std::vector<ColliderState*>& members = memberLists_[memberDepth_++];
    // Detach erases from the body's own lists, so the loop runs over a copy.
    members.assign(b->parts.begin(), b->parts.end());
    members.insert(members.end(), b->triggers.begin(), b->triggers.end());
    for (ColliderState* s : members) {
        EndPairsOf(s->owner);
        Detach(*s);
    }
    // From here Attach finds no state on this component and cannot put the colliders back into the
    // body being removed.
    rb->SetState(nullptr);
    std::erase(bodies_, b);
    Recycle(b);
    // They become static, or part of a body further up.
    for (ColliderState* s : members) Attach(*s);
    members.clear();
    --memberDepth_;
    for (BodyState* other : bodies_)
        if (other->shapeDirty) RebuildBody(*other);
}

// Builds a new compound from the body's parts, and is also what drops children whose colliders
// were detached. Call it after a change to parts and before the world is next stepped or queried.
void PhysicsWorld::RebuildBody(BodyState& b) {
    const Transform* t = b.owner->transform();
    btTransform inv = TransformPose(t).inverse();
    std::unique_ptr<btCompoundShape> compound;
    if (!b.parts.empty()) {
        // More than eight children get Bullet's internal bounding tree; for fewer a plain walk
        // over the children is used.
        compound =
            std::make_unique<btCompoundShape>(b.parts.size() > 8, static_cast<int>(b.parts.size()));
        for (size_t i = 0; i < b.parts.size(); ++i) {
            ColliderState* s = b.parts[i];
            // Bullet reports contacts by child index, and ColliderOf turns that index back into an
            // entry of parts.
            s->childIndex = static_cast<int>(i);
            // Expressed relative to the body: with no rotation, a body at (1, 0, 0) and a collider
            // at (3, 0, 0) give a child at (2, 0, 0).
            s->localToBody = inv * DesiredPose(*s->owner);
            compound->addChildShape(s->localToBody, s->shape.get());
        }
        b.body->setCollisionShape(compound.get());
    } else {
        b.body->setCollisionShape(&EmptyShape());
    }
    // The body already points to the new shape here, so the old compound can be freed without the
    // body keeping a dangling pointer.
    b.compound = std::move(compound);
    b.shapeDirty = false;
    // Makes the mass look changed, so SyncBodyFields works out the inertia again for the new
    // shape.
    b.mass = -1;
    SyncBodyFields(b);
    if (b.inWorld) {
        // Cached collision data for the old compound refers to its children, so it is dropped and
        // made afresh for the new one.
        if (btBroadphaseProxy* proxy = b.body->getBroadphaseHandle())
            broadphase_->getOverlappingPairCache()->cleanProxyFromPairs(proxy, dispatcher_.get());
        world_->updateSingleAabb(b.body.get());
    }
}

// Copies the component's plain fields into Bullet when one of them differs from the copy in
// BodyState. The fields can be written at any time without notice, so each sync compares them.
void PhysicsWorld::SyncBodyFields(BodyState& b) {
    Rigidbody* rb = b.owner;
    const bool massChanged = rb->mass != b.mass;
    const bool kinChanged = rb->isKinematic != b.kinematic;
    const bool consChanged = rb->constraints != b.constraints;
    const bool gravChanged = rb->useGravity != b.gravity;
    if (!massChanged && !kinChanged && !consChanged && !gravChanged) return;
    btRigidBody& body = *b.body;
    const bool wasIn = b.inWorld;
    // Bullet files a body by its kinematic state on adding, so a change of that state means taking
    // it out and adding it again below.
    if (kinChanged && wasIn) RemoveBodyFromWorld(b);
    b.mass = rb->mass;
    b.kinematic = rb->isKinematic;
    b.constraints = rb->constraints;
    b.gravity = rb->useGravity;
    if (b.mass <= 0) {
        Log::Warning("Rigidbody",
                     "mass of '" + rb->gameObject()->name + "' must be above 0; using 0.0001");
        // Written back to the component too, so the warning is not repeated on each sync.
        rb->mass = b.mass = 1e-4f;
    }
    if (b.kinematic) {
        body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setActivationState(DISABLE_DEACTIVATION);
        // In Bullet zero mass means immovable by forces. Old velocities are cleared so that the
        // body does not go on carrying its dynamic motion.
        body.setMassProps(0, btVector3(0, 0, 0));
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
    } else {
        body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        // The plain setter refuses to leave the state that forbids sleeping, so a body that was
        // kinematic has to be forced back or it would stay awake for good.
        if (body.getActivationState() == DISABLE_DEACTIVATION)
            body.forceActivationState(ACTIVE_TAG);
        btVector3 inertia(0, 0, 0);
        if (b.compound && b.compound->getNumChildShapes() > 0)
            b.compound->calculateLocalInertia(b.mass, inertia);
        else
            inertia.setValue(0.1f * b.mass, 0.1f * b.mass, 0.1f * b.mass);
        body.setMassProps(b.mass, inertia);
    }
    // A factor of 0 cancels movement on that axis and 1 leaves it free.
    auto factor = [&](RigidbodyConstraints f) { return HasFlag(b.constraints, f) ? 0.0f : 1.0f; };
    body.setLinearFactor(btVector3(factor(RigidbodyConstraints::FreezePositionX),
                                   factor(RigidbodyConstraints::FreezePositionY),
                                   factor(RigidbodyConstraints::FreezePositionZ)));
    body.setAngularFactor(btVector3(factor(RigidbodyConstraints::FreezeRotationX),
                                    factor(RigidbodyConstraints::FreezeRotationY),
                                    factor(RigidbodyConstraints::FreezeRotationZ)));
    body.updateInertiaTensor();
    if (kinChanged && wasIn) AddBodyToWorld(b);
    if (b.inWorld) body.setGravity(ToBt(b.gravity && !b.kinematic ? gravity : Vector3::zero));
    // A sleeping body would not react to its new mass, constraints or gravity.
    body.activate(true);
}

void PhysicsWorld::ApplyGravity() {
    for (BodyState* b : bodies_) {
        if (!b->inWorld) continue;
        b->body->setGravity(ToBt(b->gravity && !b->kinematic ? gravity : Vector3::zero));
        // Sleeping bodies are not simulated, so without waking them a change of gravity would
        // leave them hanging where they rest.
        b->body->activate(true);
    }
}

// [joints]

void PhysicsWorld::AddJoint(Joint* j) {
    if (j->state()) return;
    JointState* s = nullptr;
    if (spareJoints_.empty()) {
        s = new JointState();
    } else {
        s = spareJoints_.back();
        spareJoints_.pop_back();
    }
    s->owner = j;
    j->SetState(s);
    joints_.push_back(s);
    // No constraint is made yet, since the bodies may not be in the world. The flag has the next
    // SyncStructure try.
    structureDirty_ = true;
}

void PhysicsWorld::RemoveJoint(Joint* j) {
    JointState* s = j->state();
    if (!s) return;
    DestroyJoint(*s);
    std::erase(joints_, s);
    j->SetState(nullptr);
    *s = JointState();
    spareJoints_.push_back(s);
}

// Drops the constraint but keeps the joint, so that it can be made again. With a and b cleared,
// RemoveBody no longer matches this joint to a body.
void PhysicsWorld::DestroyJoint(JointState& j) {
    if (j.constraint) {
        world_->removeConstraint(j.constraint.get());
        j.constraint.reset();
        structureDirty_ = true;  // try again when both bodies are back
    }
    j.a = j.b = nullptr;
}

// Returns without a constraint while a body is missing. The joint then waits in joints_ until the
// structure changes again.
void PhysicsWorld::CreateJoint(JointState& j) {
    Joint* joint = j.owner;
    Rigidbody* rbA = joint->GetComponent<Rigidbody>();
    if (!rbA || !rbA->state() || !rbA->state()->inWorld) return;
    BodyState* a = rbA->state();
    BodyState* b = nullptr;
    // An empty reference means a joint to the world. One that is set but whose body is not in the
    // world must wait; otherwise the joint would be fixed to the world by mistake.
    if (!joint->connectedBody.IsEmpty()) {
        Rigidbody* rbB = joint->connectedBody.Get();
        if (!rbB || !rbB->state() || !rbB->state()->inWorld) return;
        b = rbB->state();
        if (b == a) return;
    }
    const Transform* t = joint->transform();
    Vector3 anchorWorld = t->TransformPoint(joint->anchor);
    Vector3 x = t->TransformDirection(joint->axis).normalized();
    // A unit vector has a squared length of 1, so anything below 0.5 means the axis had no usable
    // length.
    if (x.sqrMagnitude() < 0.5f) x = t->right();
    Vector3 hint = Vector3::up;
    if (auto* cj = dynamic_cast<CharacterJoint*>(joint))
        hint = t->TransformDirection(cj->swingAxis);
    // Takes from the hint the part that lies along x, leaving a vector at right angles to it. With
    // x = (1, 0, 0), the hint (1, 1, 0) becomes (0, 1, 0).
    Vector3 z = (hint - x * Vector3::Dot(hint, x)).normalized();
    if (z.sqrMagnitude() < 0.5f) {
        // The hint was parallel to x. World up serves unless x itself is nearly vertical, when up
        // would fail in the same way and right is used.
        Vector3 alt = std::fabs(x.y) < 0.9f ? Vector3::up : Vector3::right;
        z = (alt - x * Vector3::Dot(alt, x)).normalized();
    }
    Vector3 y = Vector3::Cross(z, x);
    // The arguments run row by row, so the three axes end up as the columns of the matrix.
    btMatrix3x3 basis(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
    btTransform frameWorld(basis, ToBt(anchorWorld));
    // Both frames are the same world frame seen from each body, so the joint is satisfied in the
    // pose in which it is created.
    btTransform frameA = a->body->getWorldTransform().inverse() * frameWorld;
    btTransform frameB = b ? b->body->getWorldTransform().inverse() * frameWorld : frameWorld;
    constexpr float D2R = 0.017453292f;
    if (auto* cj = dynamic_cast<CharacterJoint*>(joint)) {
        float low = std::min(cj->lowTwistLimit.limit, cj->highTwistLimit.limit);
        float high = std::max(cj->lowTwistLimit.limit, cj->highTwistLimit.limit);
        // Bullet's twist limit is symmetric: turn A's frame to the middle of the range.
        btTransform mid(btQuaternion(btVector3(1, 0, 0), 0.5f * (low + high) * D2R));
        btTransform fa = frameA * mid;
        std::unique_ptr<btConeTwistConstraint> c =
            b ? std::make_unique<btConeTwistConstraint>(*a->body, *b->body, fa, frameB)
              : std::make_unique<btConeTwistConstraint>(*a->body, fa);
        // Limits of -20 and 70 degrees turn the frame by 25 and allow 45 either way. The floors of
        // 1 and 0.5 degrees leave a little room when a limit is zero or both ends are equal.
        c->setLimit(std::max(1.0f, std::fabs(cj->swing1Limit.limit)) * D2R,
                    std::max(1.0f, std::fabs(cj->swing2Limit.limit)) * D2R,
                    std::max(0.5f, 0.5f * (high - low)) * D2R);
        j.constraint = std::move(c);
    } else if (auto* hj = dynamic_cast<HingeJoint*>(joint)) {
        // Bullet hinges turn about the frame's z: rotate the frame so our axis (x) is its z.
        btMatrix3x3 hb(y.x, z.x, x.x, y.y, z.y, x.y, y.z, z.z, x.z);
        btTransform hw(hb, ToBt(anchorWorld));
        btTransform ha = a->body->getWorldTransform().inverse() * hw;
        btTransform hbF = b ? b->body->getWorldTransform().inverse() * hw : hw;
        std::unique_ptr<btHingeConstraint> c =
            b ? std::make_unique<btHingeConstraint>(*a->body, *b->body, ha, hbF)
              : std::make_unique<btHingeConstraint>(*a->body, ha);
        // Bullet reads a lower limit above the upper one as a free hinge, so swapped values are
        // put in order first.
        if (hj->useLimits)
            c->setLimit(std::min(hj->limits.min, hj->limits.max) * D2R,
                        std::max(hj->limits.min, hj->limits.max) * D2R);
        j.constraint = std::move(c);
    } else {
        return;
    }
    j.a = a;
    j.b = b;
    // Bullet's flag means the opposite of ours: true switches off collision between the joined
    // bodies.
    world_->addConstraint(j.constraint.get(), !joint->enableCollision);
}

// [sync]

void PhysicsWorld::Refresh(ColliderState& s) {
    // Rebuilds the collider when its parent or signature has changed, the parent because it may
    // now belong to another body. The collider is detached before BuildShape because its object
    // still points to the old shape. Callers must rebuild dirty bodies afterwards.
    Collider* c = s.owner;
    if (s.parentSeen == c->transform()->parent() && SignatureOf(*c) == s.signature) return;
    EndPairsOf(c);
    Detach(s);
    BuildShape(s);
    Attach(s);
    structureDirty_ = true;
}

// A lighter pass than SyncStructure: it rechecks recently added colliders and leaves joints and
// body fields alone. The list is not emptied here, so these colliders are checked again on later
// calls until SyncStructure clears it.
void PhysicsWorld::RefreshFresh() {
    if (fresh_.empty()) return;
    for (ColliderState* s : fresh_) Refresh(*s);
    for (BodyState* b : bodies_)
        if (b->shapeDirty) RebuildBody(*b);
}

// Runs in order of dependence: colliders mark compounds dirty, bodies rebuild them, and joints
// come last because they need bodies that are in the world. Joints are tried only after a
// structural change, so one that cannot be made yet costs nothing in quiet steps.
void PhysicsWorld::SyncStructure() {
    fresh_.clear();
    for (ColliderState* s : colliders_) Refresh(*s);
    for (BodyState* b : bodies_) {
        if (b->shapeDirty) RebuildBody(*b);
        SyncBodyFields(*b);
    }
    if (structureDirty_) {
        structureDirty_ = false;
        for (JointState* j : joints_)
            if (!j->constraint) CreateJoint(*j);
    }
}

// Needs a collider with its own object; compound parts have none and move with their body. Scale
// and centre are not compared here, since a change to them reaches the object through Refresh.
void PhysicsWorld::UpdateObjectPose(ColliderState& s) {
    const Transform* t = s.owner->transform();
    Vector3 p = t->position();
    Quaternion q = t->rotation();
    if (SamePose(p, q, s.lastPosition, s.lastRotation)) return;
    s.lastPosition = p;
    s.lastRotation = q;
    btTransform pose = DesiredPose(*s.owner);
    s.object->setWorldTransform(pose);
    s.object->setInterpolationWorldTransform(pose);
    // Moves the object's box in the broadphase now, without waiting for the next step.
    world_->updateSingleAabb(s.object.get());
    if (!s.body) staticRays.Moved(&s);
}

void PhysicsWorld::SyncTransforms() {
    SyncStructure();
    // A game object's layer can change without physics being told, so the cached mask is worked
    // out afresh after each sync.
    bodyLayersDirty_ = true;
    for (BodyState* b : bodies_) {
        if (!b->inWorld) continue;
        btRigidBody& body = *b->body;
        const Transform* t = b->owner->transform();
        Vector3 p = t->position();
        Quaternion q = t->rotation();
        b->movedThisStep = false;
        // Moved in code: a teleport.
        if (!SamePose(p, q, b->lastPosition, b->lastRotation)) Teleport(*b, p, q);
        if (b->hasMovePosition || b->hasMoveRotation) {
            btTransform pose = body.getWorldTransform();
            if (b->hasMovePosition) pose.setOrigin(ToBt(b->movePosition));
            if (b->hasMoveRotation) pose.setRotation(ToBt(b->moveRotation.normalized()));
            body.setWorldTransform(pose);
            // A kinematic body keeps its old interpolation pose, so Bullet gives it the velocity
            // that sweeps it there; a dynamic one is placed.
            if (!b->kinematic) body.setInterpolationWorldTransform(pose);
            b->hasMovePosition = b->hasMoveRotation = false;
            // Tells AfterStep to copy the pose back even for a kinematic body, and to let the move
            // through on locked axes.
            b->movedThisStep = true;
            body.activate(true);
            world_->updateSingleAabb(&body);
        }
    }
    // Triggers riding on a blended body stay at its true pose; the next step moves them.
    for (ColliderState* s : colliders_)
        if (s->object && !(s->body && s->body->blended)) UpdateObjectPose(*s);
}

// Places the body with no motion in between. Setting the interpolation pose too keeps Bullet from
// giving a kinematic body a velocity for the jump, and making the remembered poses equal keeps the
// blend from sweeping across it. The body's own velocity is left as it was.
void PhysicsWorld::Teleport(BodyState& b, const Vector3& p, const Quaternion& q) {
    btTransform pose(ToBt(q), ToBt(p));
    b.body->setWorldTransform(pose);
    b.body->setInterpolationWorldTransform(pose);
    b.lastPosition = b.prevPosition = b.stepPosition = p;
    b.lastRotation = b.prevRotation = b.stepRotation = q;
    b.body->activate(true);
    world_->updateSingleAabb(b.body.get());
}

// [interpolation]

void PhysicsWorld::BeforeFixedSteps() {
    // Puts the stepped pose back into transforms that AfterFixedSteps had blended for display.
    // Without this the next sync would take the blended pose for a move made in code and teleport
    // the body to it.
    for (BodyState* b : bodies_) {
        if (!b->blended) continue;
        b->blended = false;
        Transform* t = b->owner->transform();
        // A transform moved in code since the blend keeps that pose: the next sync teleports.
        if (!SamePose(t->position(), t->rotation(), b->lastPosition, b->lastRotation)) continue;
        t->SetPosition(b->stepPosition);
        t->SetRotation(b->stepRotation);
        b->lastPosition = t->position();
        b->lastRotation = t->rotation();
    }
}

// Writes a pose between the last two steps into the transform while the Bullet body keeps its true
// one. Stepping from x = 1 to x = 2 with a fraction of 0.25 shows 1.25, so the picture trails the
// simulation by up to a step.
void PhysicsWorld::AfterFixedSteps(float fraction) {
    for (BodyState* b : bodies_) {
        if (!b->inWorld || b->owner->interpolation != RigidbodyInterpolation::Interpolate) continue;
        Transform* t = b->owner->transform();
        Vector3 p = t->position();
        Quaternion q = t->rotation();
        // Moved in code in a frame without steps: start the blend from there.
        if (!SamePose(p, q, b->lastPosition, b->lastRotation)) Teleport(*b, p, q);
        if (SamePose(b->prevPosition, b->prevRotation, b->stepPosition, b->stepRotation)) {
            t->SetPosition(b->stepPosition);  // at rest: exactly the stepped pose
            t->SetRotation(b->stepRotation);
        } else {
            t->SetPosition(Vector3::LerpUnclamped(b->prevPosition, b->stepPosition, fraction));
            t->SetRotation(Quaternion::Slerp(b->prevRotation, b->stepRotation, fraction));
        }
        // Read back after writing, so this function's own change is not mistaken for a move made
        // in code.
        b->lastPosition = t->position();
        b->lastRotation = t->rotation();
        b->blended = true;
    }
}

// [step]

void PhysicsWorld::PhysicsStep(float dt) {
    // Transforms, fields and layers go in first, then damping and the step itself; poses come out
    // before contacts are read. Messages go last, so handlers see the poses and pairs of the
    // finished step.
    SyncTransforms();
    RefilterLayers();
    for (BodyState* b : bodies_) {
        if (!b->inWorld) continue;
        btRigidBody& body = *b->body;
        // Taken before the solver changes velocities, so a collision message can report the speed
        // at which the parties met.
        b->preStepVelocity = FromBt(body.getLinearVelocity());
        if (b->kinematic) continue;
        Rigidbody* rb = b->owner;
        // Dividing, rather than subtracting a share, cannot reverse the motion however large the
        // drag. With drag 1 and a step of 0.02, a speed of 10 becomes about 9.8.
        if (rb->drag > 0) body.setLinearVelocity(body.getLinearVelocity() / (1 + rb->drag * dt));
        btVector3 w = body.getAngularVelocity();
        if (rb->angularDrag > 0) w /= (1 + rb->angularDrag * dt);
        const float cap = std::max(0.0f, rb->maxAngularVelocity);
        // Scales the spin down to the cap but keeps its axis: a cap of 7 halves a spin of 14. A
        // body at rest does not pass the test even with a cap of 0, so there is no division by
        // zero.
        if (w.length2() > cap * cap) w *= cap / w.length();
        body.setAngularVelocity(w);
    }
    // With zero substeps Bullet takes a single step of exactly dt and does no splitting or
    // interpolation of its own.
    world_->stepSimulation(dt, 0, dt);
    AfterStep();
    CollectContacts();
    DeliverMessages();
}

// Notices layer changes by comparing with the layer stored last time. Refreshing a proxy removes
// it from the broadphase and adds it again, which makes the layer filter decide its pairs anew.
void PhysicsWorld::RefilterLayers() {
    const bool all = refilterAll_;
    refilterAll_ = false;
    for (ColliderState* s : colliders_) {
        if (!s->object) continue;  // a part of its body's compound: the body's layer counts
        const int layer = s->owner->gameObject()->layer;
        if (layer == s->layer && !all) continue;
        s->layer = layer;
        world_->refreshBroadphaseProxy(s->object.get());
        if (s->body && s->body->inWorld) s->body->body->activate(true);
    }
    for (BodyState* b : bodies_) {
        if (!b->inWorld) continue;
        const int layer = b->owner->gameObject()->layer;
        if (layer == b->layer && !all) continue;
        b->layer = layer;
        world_->refreshBroadphaseProxy(b->body.get());
        // A body asleep on something it no longer collides with has to wake to fall.
        b->body->activate(true);
    }
}

void PhysicsWorld::AfterStep() {
    for (BodyState* b : bodies_) {
        if (!b->inWorld) continue;
        // Comes before the skip below, so a kinematic body that did not move ends up with two
        // equal poses and is shown exactly at rest.
        b->prevPosition = b->stepPosition;
        b->prevRotation = b->stepRotation;
        if (b->kinematic && !b->movedThisStep) continue;
        btRigidBody& body = *b->body;
        btTransform pose = body.getWorldTransform();
        Vector3 p = FromBt(pose.getOrigin());
        // Locked axes stay exactly where they were (the solver lets them creep).
        const RigidbodyConstraints c = b->constraints;
        if (HasFlag(c, RigidbodyConstraints::FreezePosition) && !b->movedThisStep) {
            if (HasFlag(c, RigidbodyConstraints::FreezePositionX)) p.x = b->lastPosition.x;
            if (HasFlag(c, RigidbodyConstraints::FreezePositionY)) p.y = b->lastPosition.y;
            if (HasFlag(c, RigidbodyConstraints::FreezePositionZ)) p.z = b->lastPosition.z;
            pose.setOrigin(ToBt(p));
            body.setWorldTransform(pose);
        }
        if (!b->kinematic) {
            const float cap = std::max(0.0f, b->owner->maxAngularVelocity);
            btVector3 w = body.getAngularVelocity();
            // Capped once more because contacts and joints can add spin during the step.
            if (w.length2() > cap * cap) body.setAngularVelocity(w * (cap / w.length()));
        }
        Transform* t = b->owner->transform();
        t->SetPosition(p);
        t->SetRotation(FromBt(pose.getRotation()));
        // Read back from the transform, whose value may differ slightly from the one written;
        // otherwise the next sync could see a teleport that never happened.
        b->lastPosition = b->stepPosition = t->position();
        b->lastRotation = b->stepRotation = t->rotation();
    }
    // Triggers riding on bodies follow their transforms.
    for (BodyState* b : bodies_)
        for (ColliderState* s : b->triggers) UpdateObjectPose(*s);
}

// Returns a bit mask of the layers on which colliders belonging to bodies lie: layers 0 and 8 give
// 257. It is worked out again only when marked dirty, and the mask with 31 keeps the shift within
// 32 bits.
uint32_t PhysicsWorld::BodyLayers() {
    if (!bodyLayersDirty_) return bodyLayers_;
    bodyLayersDirty_ = false;
    bodyLayers_ = 0;
    for (const BodyState* b : bodies_) {
        for (const ColliderState* s : b->parts)
            bodyLayers_ |= 1u << (s->owner->gameObject()->layer & 31);
        for (const ColliderState* s : b->triggers)
            bodyLayers_ |= 1u << (s->owner->gameObject()->layer & 31);
    }
    return bodyLayers_;
}

// Shortens a ray to the broadphase's bounds and returns false when it misses them. For each axis
// it finds the distances at which the ray enters and leaves the box, then keeps the overlap. The
// start is not moved, so hit distances still count from it.
bool PhysicsWorld::ClipRay(const btVector3& from, const btVector3& dir, float& maxDistance) const {
    btVector3 lo, hi;
    broadphase_->getBroadphaseAabb(lo, hi);
    // Both ends inside: nothing to cut (most rays).
    const btVector3 to = from + dir * maxDistance;
    if (from.x() >= lo.x() && from.y() >= lo.y() && from.z() >= lo.z() && from.x() <= hi.x() &&
        from.y() <= hi.y() && from.z() <= hi.z() && to.x() >= lo.x() && to.y() >= lo.y() &&
        to.z() >= lo.z() && to.x() <= hi.x() && to.y() <= hi.y() && to.z() <= hi.z())
        return true;
    float tMin = 0, tMax = maxDistance;
    for (int i = 0; i < 3; ++i) {
        // Parallel to this pair of faces: dividing would blow up, and the ray is either between
        // them along its whole length or misses.
        if (std::fabs(dir[i]) < 1e-12f) {
            if (from[i] < lo[i] || from[i] > hi[i]) return false;
            continue;
        }
        float t1 = (lo[i] - from[i]) / dir[i];
        float t2 = (hi[i] - from[i]) / dir[i];
        if (t1 > t2) std::swap(t1, t2);
        tMin = std::max(tMin, t1);
        tMax = std::min(tMax, t2);
        if (tMin > tMax) return false;
    }
    // The spare unit keeps things at the very edge in reach. With bounds of -10 to 10, a ray of
    // length 1000 along x from the centre is cut to 11.
    maxDistance = std::min(maxDistance, tMax + 1.0f);
    return true;
}

// [contacts]

void PhysicsWorld::CollectContacts() {
    // Touch and Sweep below are given the same number, so it must go up once per step, before the
    // first contact is read.
    ++step_;
    const int n = dispatcher_->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0) continue;
        const btCollisionObject* oa = m->getBody0();
        const btCollisionObject* ob = m->getBody1();
        for (int k = 0; k < points; ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            // Bullet keeps points that are still slightly apart. A gap of 0.005 counts as
            // touching, one of 0.02 does not.
            if (pt.getDistance() > CONTACT_OFFSET) continue;
            // Looked up per point, not per manifold, because the child index of the point decides
            // which collider of a compound was hit.
            Collider* ca = ColliderOf(oa, pt.m_index0);
            Collider* cb = ColliderOf(ob, pt.m_index1);
            if (!ca || !cb || ca == cb) continue;
            const bool trigger = ca->isTrigger || cb->isTrigger;
            // Triggers ask for real overlap, without the small gap allowed to solids.
            if (trigger && pt.getDistance() > 0) continue;
            ContactPair& p = pairs_.Touch(ca, cb, trigger, step_);
            if (p.trigger) continue;
            // Bullet's normal points from body1 towards body0.
            const bool aIsBody0 = p.rawA == ca;
            Vector3 normal = FromBt(pt.m_normalWorldOnB);
            // The pair keeps its own order of a and b, which need not match Bullet's. After this
            // the normal points towards rawA.
            if (!aIsBody0) normal = -normal;
            ContactPoint cp;
            cp.point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
            cp.normal = normal;
            cp.separation = pt.getDistance();
            cp.thisCollider = p.rawA;
            cp.otherCollider = p.rawB;
            p.contacts.push_back(cp);
            // Summed over the points: two that each push with 3 along the same normal give 6.
            p.impulseOnA += normal * pt.getAppliedImpulse();
        }
    }
    pairs_.Sweep(step_);
}

void PhysicsWorld::EndPairsOf(Collider* c) {
    pairs_.EndPairsOf(c, [&](const ContactPair& gone) {
        // Only the side that stays is told.
        Collider* other = gone.rawA == c ? gone.rawB : gone.rawA;
        const Ref<Collider>& otherRef = gone.rawA == c ? gone.b : gone.a;
        // The pair may outlast the other collider, so its handle is asked before the raw pointer
        // is used.
        if (!otherRef) return;
        if (gone.trigger)
            SendTrigger(other, c, kPairExit);
        else
            SendCollision(other, c, gone, other == gone.rawA, kPairExit);
    });
}

// [messages]

void PhysicsWorld::DeliverMessages() {
    pairs_.Deliver([this](ContactPair& p, int kind) { Deliver(p, kind); });
}

void PhysicsWorld::Deliver(ContactPair& p, int kind) {
    // Copied now because a handler may end the pair, and the lookup for the second side needs the
    // key without reading p.
    const uint64_t key = p.key;
    Collider* a = p.rawA;
    Collider* b = p.rawB;
    const bool trigger = p.trigger;
    // Only the handles are asked: an earlier handler may have freed either party.
    const Ref<Collider> refA = p.a, refB = p.b;
    if (trigger) {
        if (refA && refB) SendTrigger(a, b, kind);
        if (refB && refA) SendTrigger(b, a, kind);
        return;
    }
    if (refA && refB) SendCollision(a, b, p, true, kind);
    // The first handler may have ended the pair; look it up again for b's side.
    if (kind != kPairExit) {
        ContactPair* again = pairs_.Find(key);
        if (again && refB && refA) SendCollision(b, a, *again, false, kind);
    } else if (refB && refA) {
        SendCollision(b, a, p, false, kind);
    }
}

// Tells one side of a solid contact. The message goes to the body's game object if there is one,
// else to the collider's. The stored pair is seen from a, so for b the normals, the impulse and
// the two colliders are turned round.
void PhysicsWorld::SendCollision(Collider* self, Collider* other, const ContactPair& p,
                                 bool selfIsA, int kind) {
    Rigidbody* selfBody = self->attachedRigidbody();
    Rigidbody* otherBody = other->attachedRigidbody();
    GameObject* target = selfBody ? selfBody->gameObject() : self->gameObject();
    if (!Exists(target)) return;
    auto& list = scratch_.Gather({target});
    if (list.empty()) return;
    // The record is reused between messages, so its contacts and impulse are reset below before
    // they are filled.
    Collision& col = scratch_.record();
    col.collider = other;
    col.rigidbody = otherBody;
    GameObject* otherObject = otherBody ? otherBody->gameObject() : other->gameObject();
    col.gameObject = otherObject;
    col.transform = otherObject->transform();
    col.contacts.clear();
    col.impulse = Vector3::zero;
    Vector3 vSelf = selfBody && selfBody->state() ? selfBody->state()->preStepVelocity : Vector3{};
    Vector3 vOther =
        otherBody && otherBody->state() ? otherBody->state()->preStepVelocity : Vector3{};
    // Seen from the receiver: moving at 5 along x into something static gives (-5, 0, 0). A side
    // without a live body counts as still.
    col.relativeVelocity = vOther - vSelf;
    // An exit carries no contacts and no impulse.
    if (kind != kPairExit) {
        col.impulse = selfIsA ? p.impulseOnA : -p.impulseOnA;
        for (const ContactPoint& cp : p.contacts) {
            ContactPoint mine = cp;
            if (!selfIsA) {
                mine.normal = -cp.normal;
                std::swap(mine.thisCollider, mine.otherCollider);
            }
            col.contacts.push_back(mine);
        }
    }
    scratch_.Send(list, [&](Behaviour* h) {
        if (kind == kPairEnter)
            h->OnCollisionEnter(col);
        else if (kind == kPairStay)
            h->OnCollisionStay(col);
        else
            h->OnCollisionExit(col);
    });
}

void PhysicsWorld::SendTrigger(Collider* self, Collider* other, int kind) {
    GameObject* body = nullptr;
    // Unlike a collision, a trigger message goes both to the collider's own object and to its
    // body's. The body is passed only when it is a different object, so the same object is not
    // listed twice.
    if (Rigidbody* rb = self->attachedRigidbody())
        if (rb->gameObject() != self->gameObject()) body = rb->gameObject();
    auto& list = scratch_.Gather({self->gameObject(), body});
    const Ref<Collider> otherRef(other);
    scratch_.Send(list, [&](Behaviour* h) {
        // An earlier receiver may have freed the other party; the rest hear nothing of it.
        if (!otherRef.GetEvenIfDestroying()) return;
        if (kind == kPairEnter)
            h->OnTriggerEnter(other);
        else if (kind == kPairStay)
            h->OnTriggerStay(other);
        else
            h->OnTriggerExit(other);
    });
}

}  // namespace engine
