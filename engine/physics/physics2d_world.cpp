// The 2D world on Box2D: bodies and fixtures for the 2D components, the transform sync around
// each step, ray casts, and contact pairs turned into 2D messages.
#include <box2d/box2d.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <memory_resource>
#include <unordered_map>

#include "engine/core/class_description.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/project_settings.h"
#include "engine/core/transform.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/contact_pairs.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"

namespace engine {

// Runs the 2D components on a Box2D world. Enabling a body or collider gives it a state record
// holding its Box2D objects; a collider hangs on the body found through its parents, or else on a
// static body of its own. Each PhysicsStep pushes changed fields and transforms in, refilters
// layers, steps Box2D, writes poses back, then gathers touching contacts into pairs and sends
// their messages. Ray casts query the Box2D world directly, so they see poses as of the last sync.
// A state must outlive the ending of its pairs, because the messages read bodies and velocities
// through it.
RaycastHit2D::operator bool() const {
    return static_cast<bool>(collider);
}

HUSHRUN_REGISTER_TYPE(Rigidbody2D)
HUSHRUN_REGISTER_TYPE(BoxCollider2D)
HUSHRUN_REGISTER_TYPE(CircleCollider2D)

namespace {
// The base class is described but not registered like the concrete types above. The bool exists
// only so that the lambda runs during static initialisation.
[[maybe_unused]] const bool collider2DDescribed = [] {
    detail::RegisterDescription<Collider2D>();
    return true;
}();
}  // namespace

void Rigidbody2D::Describe(ClassBuilder<Rigidbody2D>& b) {
    b.Enum<RigidbodyType2D>({{"Dynamic", RigidbodyType2D::Dynamic},
                             {"Kinematic", RigidbodyType2D::Kinematic},
                             {"Static", RigidbodyType2D::Static}});
    b.Field("bodyType", &Rigidbody2D::bodyType).Field("mass", &Rigidbody2D::mass);
    b.Field("gravityScale", &Rigidbody2D::gravityScale).Field("drag", &Rigidbody2D::drag);
    b.Field("angularDrag", &Rigidbody2D::angularDrag)
        .Field("freezeRotation", &Rigidbody2D::freezeRotation);
}

void Collider2D::Describe(ClassBuilder<Collider2D>& b) {
    b.Field("isTrigger", &Collider2D::isTrigger).Field("offset", &Collider2D::offset);
}

void BoxCollider2D::Describe(ClassBuilder<BoxCollider2D>& b) {
    b.Field("size", &BoxCollider2D::size);
}

void CircleCollider2D::Describe(ClassBuilder<CircleCollider2D>& b) {
    b.Field("radius", &CircleCollider2D::radius);
}

// What the world keeps for one enabled Rigidbody2D. AddBody creates it, RemoveBody or Reset frees
// it, and the component's state_ points at it in between.
struct Body2DState {
    Rigidbody2D* owner = nullptr;
    b2Body* body = nullptr;
    // Pose last exchanged between the transform and Box2D. Sync compares against it exactly, so a
    // difference means the transform was moved outside the step.
    Vector2 lastPosition;
    float lastAngle = 0;  // degrees
    // Set by MovePosition together with the target in `move`; the next step consumes it.
    bool hasMove = false;
    Vector2 move;
    // True only for a step that took a move, so that a kinematic body's borrowed velocity is
    // zeroed afterwards. Sync clears it.
    bool moved = false;
    Vector2 preStepVelocity;
    // Fields last pushed to Box2D.
    RigidbodyType2D type = RigidbodyType2D::Dynamic;
    // A negative mass marks a body never synced, which makes the first SyncFields set the type
    // even when it equals the default above.
    float mass = -1, gravityScale = -1, drag = -1, angularDrag = -1;
    bool freezeRotation = false;
};

// What the world keeps for one enabled Collider2D. Either `body` or `staticBody` is set while it
// is attached, and Detach clears both.
struct Collider2DState {
    Collider2D* owner = nullptr;
    Body2DState* body = nullptr;  // null: on its own static body
    b2Body* staticBody = nullptr;
    b2Fixture* fixture = nullptr;
    // Scale, offset, shape size and trigger flag as of the last Attach; Sync rebuilds the fixture
    // when they differ.
    float signature[6] = {};
    // Direct parent at the last Attach. It is only compared, never followed, to notice that the
    // collider may now belong to another body.
    Transform* parentSeen = nullptr;
    Vector2 lastPosition;
    float lastAngle = 0;
    int layer = -1;  // its object's layer at the last step
};

namespace {

constexpr float D2R = 0.017453292f;
constexpr float R2D = 57.29578f;

b2Vec2 ToB2(const Vector2& v) {
    return {v.x, v.y};
}
Vector2 FromB2(const b2Vec2& v) {
    return {v.x, v.y};
}
float ZAngle(const Transform* t) {
    // The turn of the object's x axis in the XY plane.
    Vector3 r = t->rotation() * Vector3::right;
    // Ranges from -180 to 180 degrees. A quarter turn about z takes right to (0, 1), and atan2(1,
    // 0) gives 90.
    return std::atan2(r.y, r.x) * R2D;
}
// Reads back the pointer that Attach stores in the fixture's user data, so the type there and here
// must stay the same.
Collider2D* ColliderOf(b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
}

struct Pair2D : PairRecord<Collider2D, ContactPoint2D> {};

class World2D;

// Box2D calls this from inside Step: ShouldCollide to decide whether two fixtures may pair,
// PostSolve to report the solved impulses. The impulses are kept per contact until Collect copies
// them into contact points.
class Listener2D : public b2ContactFilter, public b2ContactListener {
public:
    explicit Listener2D(World2D* w) : world_(w) {}
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
    void PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) override {
        auto& rec = impulses[contact];
        // The second bound is the size of the array; a 2D manifold has at most two points.
        for (int i = 0; i < impulse->count && i < 2; ++i) rec[i] = impulse->normalImpulses[i];
    }
    // Cleared every step; its nodes come back from the pool, so refilling it does not allocate.
    std::pmr::unsynchronized_pool_resource pool;
    std::pmr::unordered_map<const b2Contact*, std::array<float, 2>> impulses{&pool};

private:
    World2D* world_;
};

class World2D : public Subsystem {
public:
    static World2D& Get() {
        // The static initialiser creates the world and registers it with the engine once, on first
        // use.
        static World2D* w = [] {
            auto* world = new World2D();
            Engine::AddSubsystem(world, 101);
            return world;
        }();
        return *w;
    }

    // The listener only stores the pointer here; Create runs in the body, after all the other
    // members are constructed.
    World2D() : listener_(this) { Create(); }

    void ReadSettings() {
        const ProjectSettings& ps = ProjectSettings::Current();
        // Row i is a bit mask: bit j set means that layers i and j may collide.
        for (int i = 0; i < 32; ++i) matrix[i] = ps.collisionMatrix[static_cast<size_t>(i)];
        queriesHitTriggers = ps.queriesHitTriggers;
    }

    void Create() {
        ReadSettings();
        world_ = std::make_unique<b2World>(ToB2(ProjectSettings::Current().gravity2D));
        // Filter and listener are set on the b2World object itself, so each new world needs them
        // again.
        world_->SetContactFilter(&listener_);
        world_->SetContactListener(&listener_);
    }

    void SettingsChanged() override {
        ReadSettings();
        world_->SetGravity(ToB2(ProjectSettings::Current().gravity2D));
        // The contacts that exist were filtered with the old matrix; the next step asks again for
        // every fixture.
        refilterAll_ = true;
    }

    // Box2D filters a contact only when it is made: fixtures whose object changed layer (or all,
    // after the matrix did) are filtered again, so the change holds from this step on.
    void RefilterLayers() {
        const bool all = refilterAll_;
        refilterAll_ = false;
        for (Collider2DState* s : colliders_) {
            if (!s->fixture) continue;
            const int layer = s->owner->gameObject()->layer;
            // A new state has layer -1, so its first pass through here also records the layer and
            // refilters once.
            if (layer == s->layer && !all) continue;
            s->layer = layer;
            s->fixture->Refilter();
            // A sleeping body is not simulated, so it is woken to react to contacts it gains or
            // loses.
            s->fixture->GetBody()->SetAwake(true);
        }
    }

    // Starts over with an empty world and fresh settings. Destroying the b2World frees its bodies
    // and fixtures, so the states can be deleted without detaching them one by one.
    void Reset() override {
        pairs_.Clear();
        for (Collider2DState* s : colliders_) delete s;
        for (Body2DState* b : bodies_) delete b;
        colliders_.clear();
        bodies_.clear();
        world_.reset();
        Create();
    }

    b2World& world() { return *world_; }

    // [bodies]
    void AddBody(Rigidbody2D* rb) {
        if (rb->state()) return;
        auto* s = new Body2DState();
        s->owner = rb;
        rb->SetState(s);
        bodies_.push_back(s);
        b2BodyDef def;
        const Transform* t = rb->transform();
        def.position = ToB2(Vector2(t->position()));
        def.angle = ZAngle(t) * D2R;
        // Only a starting value: SyncFields below sets the type the component asks for.
        def.type = b2_dynamicBody;
        s->body = world_->CreateBody(&def);
        s->lastPosition = Vector2(t->position());
        s->lastAngle = ZAngle(t);
        // Fields go in before any fixture exists. The loop then moves over just those colliders
        // whose parent search ends at this body, so the ones under a nested body stay with that
        // body.
        SyncFields(*s);
        // Colliders below that now belong to this body.
        for (Collider2DState* c : colliders_)
            if (c->owner->transform()->IsChildOf(t) &&
                c->owner->GetComponentInParent<Rigidbody2D>() == rb)
                Reattach(*c);
    }

    // Takes the body out and leaves its colliders in the world as static ones. The order matters:
    // pairs end while the body's state is still readable, fixtures go next, then the body, and the
    // colliders are attached again last.
    void RemoveBody(Rigidbody2D* rb) {
        Body2DState* s = rb->state();
        if (!s) return;
        std::vector<Collider2DState*> members;
        // Collected first because Detach clears c->body, the very field that is tested here.
        for (Collider2DState* c : colliders_)
            if (c->body == s) members.push_back(c);
        for (Collider2DState* c : members) {
            EndPairsOf(c->owner);
            Detach(*c);
        }
        world_->DestroyBody(s->body);
        // Must come before the Attach calls below: they look the body up again, and a null state
        // makes them fall back to a static body.
        rb->SetState(nullptr);
        std::erase(bodies_, s);
        delete s;
        for (Collider2DState* c : members) Attach(*c);
    }

    // Pushes only fields that differ from the copy in the state, so calling it often is cheap. It
    // runs on creation, at every sync and before a force is applied.
    void SyncFields(Body2DState& s) {
        Rigidbody2D* rb = s.owner;
        if (rb->bodyType != s.type || s.mass < 0) {
            s.type = rb->bodyType;
            s.body->SetType(s.type == RigidbodyType2D::Dynamic     ? b2_dynamicBody
                            : s.type == RigidbodyType2D::Kinematic ? b2_kinematicBody
                                                                   : b2_staticBody);
        }
        if (rb->gravityScale != s.gravityScale)
            s.body->SetGravityScale(s.gravityScale = rb->gravityScale);
        if (rb->drag != s.drag) s.body->SetLinearDamping(s.drag = rb->drag);
        if (rb->angularDrag != s.angularDrag)
            s.body->SetAngularDamping(s.angularDrag = rb->angularDrag);
        if (rb->freezeRotation != s.freezeRotation || rb->mass != s.mass) {
            s.freezeRotation = rb->freezeRotation;
            // Keeps the mass above zero, as Box2D would not take a dynamic body of mass 0 as
            // given: a mass of 0 becomes 0.0001.
            s.mass = std::max(1e-4f, rb->mass);
            // Box2D recomputes the mass from the fixtures when this flag changes, so ApplyMass has
            // to follow.
            s.body->SetFixedRotation(s.freezeRotation);
            ApplyMass(s);
        }
    }

    // Box2D derives mass from density; we want the body's mass whatever its fixtures.
    void ApplyMass(Body2DState& s) {
        if (s.type != RigidbodyType2D::Dynamic) return;
        // Asks Box2D for the mass, centre and inertia that the fixtures give at density 1, as the
        // basis for scaling.
        s.body->ResetMassData();
        b2MassData md;
        s.body->GetMassData(&md);
        // A single 2 by 2 box derives mass 4; for a body mass of 2 the scale is 0.5 and the
        // inertia is halved with it.
        const float scale = md.mass > 0 ? s.mass / md.mass : 0;
        md.mass = s.mass;
        // Without a derived mass to scale from, the inertia falls back to a tenth of the mass, for
        // example 0.2 for mass 2.
        md.I = md.mass > 0 && scale > 0 ? md.I * scale : 0.1f * s.mass;
        // Box2D expects no inertia on a body with fixed rotation.
        if (s.freezeRotation) md.I = 0;
        s.body->SetMassData(&md);
    }

    // [colliders]
    void Signature(const Collider2D& c, float out[6]) const {
        Vector3 sc = c.transform()->lossyScale();
        out[0] = std::fabs(sc.x);
        out[1] = std::fabs(sc.y);
        out[2] = c.offset.x;
        out[3] = c.offset.y;
        if (auto* b = dynamic_cast<const BoxCollider2D*>(&c)) {
            out[4] = b->size.x;
            out[5] = b->size.y;
        } else if (auto* k = dynamic_cast<const CircleCollider2D*>(&c)) {
            out[4] = k->radius;
            out[5] = 0;
        }
        // Folds the trigger flag into the last slot: a circle gives 0 as a solid and 1000 as a
        // trigger, so toggling it rebuilds the fixture.
        out[5] += c.isTrigger ? 1000.0f : 0.0f;
    }

    void AddCollider(Collider2D* c) {
        if (c->state()) return;
        auto* s = new Collider2DState();
        s->owner = c;
        c->SetState(s);
        colliders_.push_back(s);
        Attach(*s);
    }

    // Pairs end first, while the state still leads to the body, so the Exit message to the other
    // side can name it. The state is freed last.
    void RemoveCollider(Collider2D* c) {
        Collider2DState* s = c->state();
        if (!s) return;
        EndPairsOf(c);
        Detach(*s);
        std::erase(colliders_, s);
        c->SetState(nullptr);
        delete s;
    }

    // Builds the fixture from the component's present fields and transform, and records what it
    // was built from for Sync to compare. The collider must be detached when this is called.
    void Attach(Collider2DState& s) {
        Collider2D* c = s.owner;
        const Transform* t = c->transform();
        Signature(*c, s.signature);
        s.parentSeen = t->parent();
        Rigidbody2D* rb = c->GetComponentInParent<Rigidbody2D>();
        // A Rigidbody2D that is not in the world has no state and counts as none.
        s.body = rb ? rb->state() : nullptr;
        b2Body* host = nullptr;
        // The shape's pose relative to its host body.
        Vector2 origin = Vector2(t->position());
        float angle = ZAngle(t);
        if (s.body) {
            host = s.body->body;
            const Transform* bt = s.body->owner->transform();
            // Turns the offset between the two objects into the body's own frame. With the body at
            // (2, 0) turned by 90 degrees and the collider at (2, 1), d is (0, 1) and origin
            // becomes (1, 0).
            Vector2 d = origin - Vector2(bt->position());
            float ba = ZAngle(bt) * D2R;
            origin = {std::cos(-ba) * d.x - std::sin(-ba) * d.y,
                      std::sin(-ba) * d.x + std::cos(-ba) * d.y};
            angle -= ZAngle(bt);
        } else {
            // The static body carries the collider's whole pose, so a later move needs only
            // SetTransform and no new fixture. The shape itself then starts from zero position and
            // angle.
            b2BodyDef def;
            def.type = b2_staticBody;
            def.position = ToB2(origin);
            def.angle = angle * D2R;
            host = s.staticBody = world_->CreateBody(&def);
            s.lastPosition = origin;
            s.lastAngle = angle;
            origin = Vector2::zero;
            angle = 0;
        }
        Vector3 sc = t->lossyScale();
        Vector2 off{c->offset.x * sc.x, c->offset.y * sc.y};
        const float a = angle * D2R;
        // The scaled offset is turned by the shape's angle before it is added, since it is given
        // in the collider's own axes.
        Vector2 center = origin + Vector2{std::cos(a) * off.x - std::sin(a) * off.y,
                                          std::sin(a) * off.x + std::cos(a) * off.y};
        b2FixtureDef fd;
        fd.isSensor = c->isTrigger;
        // With equal densities the area decides how much each fixture adds to centre and inertia;
        // ApplyMass replaces the total.
        fd.density = 1;
        fd.friction = 0.4f;
        fd.userData.pointer = reinterpret_cast<uintptr_t>(c);
        b2PolygonShape box;
        b2CircleShape circle;
        if (auto* b = dynamic_cast<const BoxCollider2D*>(c)) {
            // SetAsBox takes half sizes: size 2 at scale 0.5 gives 0.5. The lower bound keeps a
            // flat or zero-sized box from becoming degenerate.
            float hx = std::max(1e-3f, std::fabs(b->size.x * sc.x) * 0.5f);
            float hy = std::max(1e-3f, std::fabs(b->size.y * sc.y) * 0.5f);
            box.SetAsBox(hx, hy, ToB2(center), a);
            fd.shape = &box;
        } else if (auto* k = dynamic_cast<const CircleCollider2D*>(c)) {
            // A circle stays a circle under uneven scale by taking the larger factor: radius 0.5
            // at scale (2, 3) becomes 1.5.
            circle.m_radius =
                std::max(1e-3f, std::fabs(k->radius) * std::max(std::fabs(sc.x), std::fabs(sc.y)));
            circle.m_p = ToB2(center);
            fd.shape = &circle;
        } else {
            return;
        }
        s.fixture = host->CreateFixture(&fd);
        // Adding a fixture makes Box2D derive the mass from density again, so the body's own mass
        // is put back.
        if (s.body) ApplyMass(*s.body);
    }

    void Detach(Collider2DState& s) {
        if (s.staticBody) {
            // Destroying the body takes its fixture along, so the fixture must not be destroyed
            // separately.
            world_->DestroyBody(s.staticBody);
        } else if (s.fixture && s.body) {
            s.body->body->DestroyFixture(s.fixture);
            // Removing a fixture also resets the mass from what is left.
            ApplyMass(*s.body);
        }
        s.staticBody = nullptr;
        s.fixture = nullptr;
        s.body = nullptr;
    }

    void Reattach(Collider2DState& s) {
        Detach(s);
        Attach(s);
    }

    // [sync]
    void Sync() {
        for (Collider2DState* s : colliders_) {
            float sig[6] = {};
            Signature(*s->owner, sig);
            if (!std::equal(sig, sig + 6, s->signature) ||
                s->parentSeen != s->owner->transform()->parent()) {
                // The old fixture is about to go, so its pairs end now, while the old body link
                // still answers for the messages.
                EndPairsOf(s->owner);
                Reattach(*s);
                // Attach has just used the current transform, so there is no pose left to push.
                continue;
            }
            if (s->staticBody) {
                const Transform* t = s->owner->transform();
                Vector2 p(t->position());
                float a = ZAngle(t);
                if (p.x != s->lastPosition.x || p.y != s->lastPosition.y || a != s->lastAngle) {
                    s->staticBody->SetTransform(ToB2(p), a * D2R);
                    s->lastPosition = p;
                    s->lastAngle = a;
                }
            }
        }
        for (Body2DState* b : bodies_) {
            // Fields go in before the pose.
            SyncFields(*b);
            const Transform* t = b->owner->transform();
            Vector2 p(t->position());
            float a = ZAngle(t);
            b->moved = false;
            // After a step both values agree, as PhysicsStep stores the pose it wrote. A
            // difference places the body at the new pose directly and keeps its velocity.
            if (p.x != b->lastPosition.x || p.y != b->lastPosition.y || a != b->lastAngle) {
                b->body->SetTransform(ToB2(p), a * D2R);
                b->body->SetAwake(true);
                b->lastPosition = p;
                b->lastAngle = a;
            }
        }
    }

    // One fixed step. Sync must run before the moves are applied, or it could overwrite their
    // result, and poses are written back before messages go out, so handlers see the objects where
    // the step left them.
    void PhysicsStep(float dt) override {
        Sync();
        RefilterLayers();
        for (Body2DState* b : bodies_) {
            // Kept for relativeVelocity: after Step the solver has already changed the speeds.
            b->preStepVelocity = FromB2(b->body->GetLinearVelocity());
            if (!b->hasMove) continue;
            b->hasMove = false;
            b->moved = true;
            if (b->type == RigidbodyType2D::Kinematic) {
                // A kinematic body gets the velocity that covers the distance in one step, so it
                // pushes what it meets: 0.1 units in 0.02 s is 5 units per second.
                b->body->SetLinearVelocity(ToB2((b->move - FromB2(b->body->GetPosition())) / dt));
            } else {
                // Other bodies are placed at the target at once and keep their angle.
                b->body->SetTransform(ToB2(b->move), b->body->GetAngle());
            }
        }
        // The keys are contact addresses, which Box2D can reuse, so entries from an earlier step
        // must not remain.
        listener_.impulses.clear();
        // 8 velocity and 3 position iterations of the solver.
        world_->Step(dt, 8, 3);
        for (Body2DState* b : bodies_) {
            // The velocity only served to reach the target; left in place, the body would drift
            // on.
            if (b->type == RigidbodyType2D::Kinematic && b->moved)
                b->body->SetLinearVelocity(b2Vec2(0, 0));
            if (b->type == RigidbodyType2D::Static) continue;
            Transform* t = b->owner->transform();
            Vector2 p = FromB2(b->body->GetPosition());
            // Box2D knows only x and y, so the object's depth is kept.
            t->SetPosition({p.x, p.y, t->position().z});
            Vector3 e = t->eulerAngles();
            // The tilt about x and y stays the object's own; only the turn about z comes from the
            // body.
            t->SetRotation(Quaternion::Euler(e.x, e.y, 0) *
                           Quaternion::AngleAxis(b->body->GetAngle() * R2D, Vector3::forward));
            // Read back from the transform and not from Box2D, because the conversion may round
            // and Sync's exact comparison would then see a move that nobody made.
            b->lastPosition = Vector2(t->position());
            b->lastAngle = ZAngle(t);
        }
        Collect();
        Deliver();
    }

    // [contacts]
    void Collect() {
        // The new number goes both to Touch and to Sweep, which ties the pairs seen in this pass
        // to this step.
        ++step_;
        for (b2Contact* c = world_->GetContactList(); c; c = c->GetNext()) {
            // Box2D's list also holds contacts whose bounding boxes merely overlap.
            if (!c->IsTouching() || !c->IsEnabled()) continue;
            Collider2D* ca = ColliderOf(c->GetFixtureA());
            Collider2D* cb = ColliderOf(c->GetFixtureB());
            if (!ca || !cb) continue;
            Pair2D& p = pairs_.Touch(ca, cb, ca->isTrigger || cb->isTrigger, step_);
            // Trigger pairs carry no contact points.
            if (p.trigger) continue;
            b2WorldManifold wm;
            c->GetWorldManifold(&wm);
            const int n = c->GetManifold()->pointCount;
            auto imp = listener_.impulses.find(c);
            // Box2D's normal points from fixture A to B; ours towards the receiver (pair's a).
            const bool aIsFixtureA = p.rawA == ca;
            Vector2 normal = FromB2(wm.normal);
            // If the pair's a is fixture A, the normal points away from it and is reversed;
            // otherwise it points towards it already.
            if (aIsFixtureA) normal = -normal;
            for (int i = 0; i < n; ++i) {
                ContactPoint2D cp;
                cp.point = FromB2(wm.points[i]);
                cp.normal = normal;
                cp.separation = wm.separations[i];
                // Point i of the manifold and impulse i belong together. A contact that PostSolve
                // did not report gets 0.
                cp.normalImpulse = imp != listener_.impulses.end() ? imp->second[i] : 0;
                cp.collider = p.rawA;
                cp.otherCollider = p.rawB;
                p.contacts.push_back(cp);
            }
        }
        pairs_.Sweep(step_);
    }

    // Ends the open pairs of a collider that is leaving or being rebuilt. Only the other side is
    // told, and only if its handle still answers.
    void EndPairsOf(Collider2D* c) {
        pairs_.EndPairsOf(c, [&](const Pair2D& gone) {
            Collider2D* other = gone.rawA == c ? gone.rawB : gone.rawA;
            const Ref<Collider2D>& otherRef = gone.rawA == c ? gone.b : gone.a;
            if (otherRef) Send(other, c, gone, other == gone.rawA, kPairExit);
        });
    }

    void Deliver() {
        pairs_.Deliver([this](Pair2D& p, int kind) {
            // Only the handles are asked: an earlier handler may have freed either party.
            if (kind == kPairExit) {
                // Copies, because the handlers of the first Send may change the table that p lives
                // in.
                const Ref<Collider2D> refA = p.a, refB = p.b;
                if (refA && refB) Send(p.rawA, p.rawB, p, true, kPairExit);
                if (refB && refA) Send(p.rawB, p.rawA, p, false, kPairExit);
                return;
            }
            if (!p.a || !p.b) return;
            // The key survives changes to the table, while p may not; the pair is looked up again
            // before the second side is served.
            const uint64_t key = p.key;
            Send(p.rawA, p.rawB, p, true, kind);
            // The first side's handlers may have ended the pair.
            Pair2D* again = pairs_.Find(key);
            if (again && again->a && again->b) Send(again->rawB, again->rawA, *again, false, kind);
        });
    }

    // Sends one side's message for a pair to the behaviours gathered for that side. `selfIsA`
    // tells whether the stored contact points already have self's view.
    void Send(Collider2D* self, Collider2D* other, const Pair2D& p, bool selfIsA, int kind) {
        // Read before any handler runs: one may end pairs, which moves records in the table.
        const bool trigger = p.trigger;
        Rigidbody2D* selfBody = self->attachedRigidbody();
        Rigidbody2D* otherBody = other->attachedRigidbody();
        GameObject* selfObject = self->gameObject();
        GameObject* bodyObject = selfBody ? selfBody->gameObject() : nullptr;
        // Trigger messages go to the collider's object and to its body's object, with null in
        // place of a repeat so that nobody hears twice. Collision messages go to the body's object
        // alone, or to the collider's when there is no body.
        auto& list =
            trigger ? scratch_.Gather({selfObject, bodyObject != selfObject ? bodyObject : nullptr})
                    : scratch_.Gather({bodyObject ? bodyObject : selfObject});
        if (list.empty()) return;
        Collision2D& col = scratch_.record();
        // The record is reused between messages, so contacts from an earlier one have to go.
        col.contacts.clear();
        if (!trigger) {
            col.collider = other;
            col.otherCollider = self;
            col.rigidbody = otherBody;
            col.otherRigidbody = selfBody;
            GameObject* otherObject = otherBody ? otherBody->gameObject() : other->gameObject();
            col.gameObject = otherObject;
            col.transform = otherObject->transform();
            // A side without a body counts as standing still.
            Vector2 vs =
                selfBody && selfBody->state() ? selfBody->state()->preStepVelocity : Vector2{};
            Vector2 vo =
                otherBody && otherBody->state() ? otherBody->state()->preStepVelocity : Vector2{};
            // A ball falling at (0, -5) onto a static floor receives 0 minus -5, so the floor
            // appears to come up at 5.
            col.relativeVelocity = vo - vs;
            if (kind != kPairExit)
                for (ContactPoint2D cp : p.contacts) {
                    if (!selfIsA) {
                        cp.normal = -cp.normal;
                        std::swap(cp.collider, cp.otherCollider);
                    }
                    col.contacts.push_back(cp);
                }
        }
        const Ref<Collider2D> otherRef(other);
        scratch_.Send(list, [&](Behaviour* h) {
            if (trigger) {
                // An earlier receiver may have freed the other party; the rest hear nothing.
                if (!otherRef.GetEvenIfDestroying()) return;
                if (kind == kPairEnter)
                    h->OnTriggerEnter2D(other);
                else if (kind == kPairStay)
                    h->OnTriggerStay2D(other);
                else
                    h->OnTriggerExit2D(other);
            } else {
                if (kind == kPairEnter)
                    h->OnCollisionEnter2D(col);
                else if (kind == kPairStay)
                    h->OnCollisionStay2D(col);
                else
                    h->OnCollisionExit2D(col);
            }
        });
    }

    uint32_t matrix[32];
    bool queriesHitTriggers = true;
    bool refilterAll_ = false;

private:
    Listener2D listener_;
    std::unique_ptr<b2World> world_;
    std::vector<Collider2DState*> colliders_;
    std::vector<Body2DState*> bodies_;
    PairTable<Pair2D> pairs_;
    MessageScratch<Collision2D> scratch_;
    uint32_t step_ = 0;
};

// Replaces Box2D's own category filter with the layer matrix. For layers 3 and 5 it tests bit 5 of
// row 3. Only the first fixture's row is read, so the answer does not depend on the order only if
// the matrix is symmetric.
bool Listener2D::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    Collider2D* ca = ColliderOf(a);
    Collider2D* cb = ColliderOf(b);
    if (!ca || !cb) return false;
    const int la = ca->gameObject()->layer & 31, lb = cb->gameObject()->layer & 31;
    return (world_->matrix[la] >> lb) & 1u;
}

// Gathers ray hits: the closest, or all of them.
class RayCallback2D : public b2RayCastCallback {
public:
    int mask = 0;
    bool hitTriggers = true;
    bool all = false;
    std::vector<RaycastHit2D> hits;
    RaycastHit2D closest;
    Vector2 origin;
    float length = 0;

    // The return value steers Box2D: -1 skips the fixture, 1 goes on with the full ray, and a
    // fraction cuts the ray there.
    float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal,
                        float fraction) override {
        Collider2D* c = ColliderOf(f);
        if (!c || (c->isTrigger && !hitTriggers) ||
            !LayerMask(mask).Contains(c->gameObject()->layer))
            return -1;  // ignore, go on
        RaycastHit2D h;
        h.collider = c;
        h.point = FromB2(point);
        h.normal = FromB2(normal);
        h.fraction = fraction;
        h.distance = fraction * length;
        h.rigidbody = c->attachedRigidbody();
        h.transform = h.rigidbody ? h.rigidbody->transform() : c->transform();
        if (all) {
            hits.push_back(h);
            return 1;
        }
        closest = h;
        // Cutting the ray means any later report is no farther, so the last one stored is the
        // closest. After a hit at 0.6, one at 0.3 replaces it, and one at 0.8 is no longer
        // reported.
        return fraction;
    }
};

// Length used in place of infinity, since Box2D needs a finite end point.
constexpr float FAR_2D = 1e5f;

void Cast(RayCallback2D& cb, const Vector2& origin, const Vector2& direction, float distance) {
    World2D& w = World2D::Get();
    Vector2 dir = direction.normalized();
    // Leaves the callback without hits for a direction that normalises to zero and for a distance
    // that is zero, negative or NaN.
    if (dir.sqrMagnitude() == 0 || !(distance > 0)) return;
    const bool infinite = !std::isfinite(distance);
    cb.origin = origin;
    cb.length = infinite ? FAR_2D : distance;
    cb.hitTriggers = w.queriesHitTriggers;
    w.world().RayCast(&cb, ToB2(origin), ToB2(origin + dir * cb.length));
    if (!infinite) return;
    // Precise distances for an endless ray: the point is exact, the fraction of 1e5 is not.
    for (RaycastHit2D* h : {&cb.closest}) {
        if (!h->collider) continue;
        // At a length of 100000 a small rounding error in the fraction is a visible distance. A
        // point 250 away gives distance 250 and fraction 0.0025.
        h->distance = (h->point - origin).magnitude();
        h->fraction = h->distance / cb.length;
    }
    for (RaycastHit2D& h : cb.hits) {
        h.distance = (h.point - origin).magnitude();
        h.fraction = h.distance / cb.length;
    }
}

}  // namespace

Collider2D::~Collider2D() {
    if (state_) World2D::Get().RemoveCollider(this);
}
void Collider2D::OnEnable() {
    World2D::Get().AddCollider(this);
}
void Collider2D::OnDisable() {
    World2D::Get().RemoveCollider(this);
}
Rigidbody2D* Collider2D::attachedRigidbody() const {
    // Null both for a collider outside the world and for one on its own static body.
    return state_ && state_->body ? state_->body->owner : nullptr;
}

Rigidbody2D::~Rigidbody2D() {
    if (state_) World2D::Get().RemoveBody(this);
}
void Rigidbody2D::OnEnable() {
    World2D::Get().AddBody(this);
}
void Rigidbody2D::OnDisable() {
    World2D::Get().RemoveBody(this);
}
Vector2 Rigidbody2D::velocity() const {
    return state_ ? FromB2(state_->body->GetLinearVelocity()) : Vector2::zero;
}
void Rigidbody2D::SetVelocity(const Vector2& v) {
    // Waking matters because a sleeping body would not move with its new velocity.
    if (state_) state_->body->SetLinearVelocity(ToB2(v)), state_->body->SetAwake(true);
}
float Rigidbody2D::angularVelocity() const {
    return state_ ? state_->body->GetAngularVelocity() * R2D : 0;
}
void Rigidbody2D::SetAngularVelocity(float w) {
    if (state_) state_->body->SetAngularVelocity(w * D2R), state_->body->SetAwake(true);
}
Vector2 Rigidbody2D::position() const {
    // In the world this is Box2D's position, which follows a transform moved in code only at the
    // next sync.
    return state_ ? FromB2(state_->body->GetPosition()) : Vector2(transform()->position());
}
float Rigidbody2D::rotation() const {
    return state_ ? state_->body->GetAngle() * R2D : ZAngle(transform());
}
void Rigidbody2D::AddForce(const Vector2& force, ForceMode2D mode) {
    if (!state_) return;
    // Pushes a mass or type changed since the last step, so that the force acts on the present
    // values: an impulse of 4 on mass 2 adds 2 units per second.
    World2D::Get().SyncFields(*state_);
    if (mode == ForceMode2D::Force)
        state_->body->ApplyForceToCenter(ToB2(force), true);
    else
        state_->body->ApplyLinearImpulseToCenter(ToB2(force), true);
}
void Rigidbody2D::MovePosition(const Vector2& p) {
    if (!state_) return;
    // Nothing moves until the next step, and a second call before it replaces the target.
    state_->hasMove = true;
    state_->move = p;
}

Vector2 Physics2D::gravity() {
    return FromB2(World2D::Get().world().GetGravity());
}
void Physics2D::SetGravity(const Vector2& g) {
    // Changes the live world only; a settings change or a reset puts the project's gravity back.
    World2D::Get().world().SetGravity(ToB2(g));
}

RaycastHit2D Physics2D::Raycast(const Vector2& origin, const Vector2& direction, float distance,
                                int layerMask) {
    RayCallback2D cb;
    cb.mask = layerMask;
    Cast(cb, origin, direction, distance);
    return cb.closest;
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(const Vector2& origin, const Vector2& direction,
                                                float distance, int layerMask) {
    RayCallback2D cb;
    cb.mask = layerMask;
    cb.all = true;
    Cast(cb, origin, direction, distance);
    // Box2D reports fixtures in no fixed order. Fractions grow with distance, so sorting by them
    // puts the nearest first.
    std::sort(cb.hits.begin(), cb.hits.end(),
              [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.fraction < b.fraction; });
    // A member of a local object is not moved implicitly on return, so the move avoids copying the
    // list.
    return std::move(cb.hits);
}

}  // namespace engine
