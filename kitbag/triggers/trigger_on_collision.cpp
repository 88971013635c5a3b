// TriggerOnCollision: the filter and the twelve contact and volume messages.
#include "kitbag/triggers/trigger_on_collision.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics2d.h"
#include "kitbag/utils/d_log.h"

namespace kitbag {

// Turns the engine's contact and volume messages into raises of three triggers, one each for
// enter, stay and exit. Each message handler picks a trigger and hands it to a 2D or 3D helper,
// which works out the other object and a vector; the helpers meet in Contact, which filters and
// raises. Solid contacts and volumes of both dimensions share the same three triggers, so a
// subscriber can't tell from the trigger alone which kind arrived.
HUSHRUN_REGISTER_TYPE(TriggerOnCollision)

namespace {
constexpr const char* COLLISION_TAG = "COLLISION (KB)";
}

void TriggerOnCollision::Describe(engine::ClassBuilder<TriggerOnCollision>& b) {
    b.Enum<PhysicsType>({{"Collision2D", PhysicsType::Collision2D},
                         {"Trigger2D", PhysicsType::Trigger2D},
                         {"Collision3D", PhysicsType::Collision3D},
                         {"Trigger3D", PhysicsType::Trigger3D},
                         {"None", PhysicsType::None}});
    b.Field("collisionLayer", &TriggerOnCollision::collisionLayer)
        .Field("lookForName", &TriggerOnCollision::lookForName)
        .Field("lookForComponent", &TriggerOnCollision::lookForComponent)
        .Field("onEnter", &TriggerOnCollision::onEnter)
        .Field("onStay", &TriggerOnCollision::onStay)
        .Field("onExit", &TriggerOnCollision::onExit);
}

void TriggerOnCollision::Start() {
    CheckType();
}

// Looks for a 2D collider first, so an object with both kinds counts as 2D. The result is a
// snapshot: flipping isTrigger later leaves physicsType as it was until this runs again.
void TriggerOnCollision::CheckType() {
    if (auto* c2 = GetComponent<engine::Collider2D>()) {
        physicsType = c2->isTrigger ? PhysicsType::Trigger2D : PhysicsType::Collision2D;
    } else if (auto* c3 = GetComponent<engine::Collider>()) {
        physicsType = c3->isTrigger ? PhysicsType::Trigger3D : PhysicsType::Collision3D;
    } else {
        physicsType = PhysicsType::None;
        DLog::Error("No colliders in " + name + "!", DLog::Level::Normal, this, COLLISION_TAG);
    }
}

// Tests layer, name and component in that order and stops at the first failure, which also picks
// the ending of the log line. An empty name or component filter accepts every object. The contact
// kind in pt takes no part in the decision.
bool TriggerOnCollision::CheckPrerequisites([[maybe_unused]] PhysicsType pt,
                                            engine::GameObject* go) {
    const char* ending = "!";
    bool passes = false;
    if (!collisionLayer.Contains(go->layer))
        ending = ", but it has a wrong layer";
    else if (!lookForName.empty() && lookForName != go->name)
        ending = ", but it has a wrong name";
    else if (!lookForComponent.empty() && !go->GetComponent(lookForComponent))
        ending = ", but it has a wrong tags";
    else
        passes = true;
    // Stays arrive every physics step: compose the line only when it is written.
    if (DLog::Writes(DLog::Level::UltraVerbose))
        DLog::Log(name + " collided with " + go->name + ending, DLog::Level::UltraVerbose, this,
                  COLLISION_TAG);
    return passes;
}

// Common end of all twelve messages. The Raise with a payload makes no author test, so a message
// that reaches this component while it is disabled still raises.
void TriggerOnCollision::Contact(PhysicsType pt, const engine::Ref<CollisionTrigger>& trigger,
                                 engine::GameObject* other, const engine::Vector3& normal) {
    if (!other) return;
    if (!CheckPrerequisites(pt, other)) return;
    if (CollisionTrigger* t = trigger.Get()) t->Raise(this, other, normal);
}

void TriggerOnCollision::Contact3D(const engine::Ref<CollisionTrigger>& trigger,
                                   const engine::Collision& c) {
    // Asks for the other object even while it is being destroyed, so that an exit caused by its
    // destruction can still be raised.
    Contact(PhysicsType::Collision3D, trigger, c.gameObject.GetEvenIfDestroying(), c.impulse);
}

void TriggerOnCollision::Contact2D(const engine::Ref<CollisionTrigger>& trigger,
                                   const engine::Collision2D& c) {
    // Stays at its default value when the collision lists no contact points; the raise happens all
    // the same.
    engine::Vector3 normal;
    if (!c.contacts.empty()) {
        // Only the first contact point counts: a normal of (0, 1) with a normal impulse of 2.5
        // gives (0, 2.5, 0).
        const engine::ContactPoint2D& p = c.contacts.front();
        normal = engine::Vector3(p.normal.x * p.normalImpulse, p.normal.y * p.normalImpulse, 0);
    }
    Contact(PhysicsType::Collision2D, trigger, c.gameObject.GetEvenIfDestroying(), normal);
}

void TriggerOnCollision::Volume3D(const engine::Ref<CollisionTrigger>& trigger,
                                  engine::Collider* other) {
    if (!other) return;
    engine::GameObject* go = other->gameObject();
    // A volume message brings only a collider and no impulse, so the vector is the other position
    // minus this one: (3, 1, 0) and (1, 1, 0) give (2, 0, 0).
    Contact(PhysicsType::Trigger3D, trigger, go,
            go->transform()->position() - transform()->position());
}

void TriggerOnCollision::Volume2D(const engine::Ref<CollisionTrigger>& trigger,
                                  engine::Collider2D* other) {
    if (!other) return;
    engine::GameObject* go = other->gameObject();
    // Positions have three components here too, so a difference in z stays in the offset, while a
    // 2D contact's vector has z set to 0.
    Contact(PhysicsType::Trigger2D, trigger, go,
            go->transform()->position() - transform()->position());
}

void TriggerOnCollision::OnCollisionEnter(const engine::Collision& c) {
    Contact3D(onEnter, c);
}
void TriggerOnCollision::OnCollisionStay(const engine::Collision& c) {
    Contact3D(onStay, c);
}
void TriggerOnCollision::OnCollisionExit(const engine::Collision& c) {
    Contact3D(onExit, c);
}
void TriggerOnCollision::OnTriggerEnter(engine::Collider* other) {
    Volume3D(onEnter, other);
}
void TriggerOnCollision::OnTriggerStay(engine::Collider* other) {
    Volume3D(onStay, other);
}
void TriggerOnCollision::OnTriggerExit(engine::Collider* other) {
    Volume3D(onExit, other);
}
void TriggerOnCollision::OnCollisionEnter2D(const engine::Collision2D& c) {
    Contact2D(onEnter, c);
}
void TriggerOnCollision::OnCollisionStay2D(const engine::Collision2D& c) {
    Contact2D(onStay, c);
}
void TriggerOnCollision::OnCollisionExit2D(const engine::Collision2D& c) {
    Contact2D(onExit, c);
}
void TriggerOnCollision::OnTriggerEnter2D(engine::Collider2D* other) {
    Volume2D(onEnter, other);
}
void TriggerOnCollision::OnTriggerStay2D(engine::Collider2D* other) {
    Volume2D(onStay, other);
}
void TriggerOnCollision::OnTriggerExit2D(engine::Collider2D* other) {
    Volume2D(onExit, other);
}

}  // namespace kitbag
