// TriggerOnCollision: raises collision triggers when its object's collider (2D or 3D) touches or
// overlaps another object that passes its filters (layer, then name, then component type). The
// payload is the other object and a vector: the contact impulse (2D: the first contact point's
// normal impulse along its normal), or for a trigger volume the offset from this object to the
// other one. Contact messages reach disabled components too, and collision raises have no gate.
#pragma once

#include <string>

#include "engine/core/class_description.h"
#include "engine/core/component.h"
#include "engine/core/layers.h"
#include "engine/core/vector3.h"
#include "kitbag/triggers/collision_trigger.h"

namespace kitbag {

class TriggerOnCollision : public engine::Behaviour {
    HUSHRUN_TYPE(TriggerOnCollision, engine::Behaviour)

public:
    // What kind of collider the object has; found at start, it only informs the log.
    enum class PhysicsType : int32_t {
        Collision2D = 0,
        Trigger2D = 1,
        Collision3D = 2,
        Trigger3D = 3,
        None = 4,  // no collider
    };

    // Layers of the other objects that count.
    engine::LayerMask collisionLayer = engine::LayerMask::kEverything;
    // When not empty, the other object's name must equal it.
    std::string lookForName;
    // When not empty, the other object must carry a component of this type name.
    std::string lookForComponent;
    engine::Ref<CollisionTrigger> onEnter;
    engine::Ref<CollisionTrigger> onStay;
    engine::Ref<CollisionTrigger> onExit;
    PhysicsType physicsType = PhysicsType::None;

    void Start() override;
    // Finds physicsType; an object without a collider is an error.
    void CheckType();

    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionStay(const engine::Collision& collision) override;
    void OnCollisionExit(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerStay(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
    void OnCollisionStay2D(const engine::Collision2D& collision) override;
    void OnCollisionExit2D(const engine::Collision2D& collision) override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;
    void OnTriggerStay2D(engine::Collider2D* other) override;
    void OnTriggerExit2D(engine::Collider2D* other) override;

    // Fields: collisionLayer, lookForName, lookForComponent, onEnter, onStay, onExit.
    static void Describe(engine::ClassBuilder<TriggerOnCollision>& b);

private:
    // The filter, logging its verdict. `pt` is the kind of event being filtered.
    bool CheckPrerequisites(PhysicsType pt, engine::GameObject* go);
    void Contact(PhysicsType pt, const engine::Ref<CollisionTrigger>& trigger,
                 engine::GameObject* other, const engine::Vector3& normal);
    void Contact3D(const engine::Ref<CollisionTrigger>& trigger, const engine::Collision& c);
    void Contact2D(const engine::Ref<CollisionTrigger>& trigger, const engine::Collision2D& c);
    void Volume3D(const engine::Ref<CollisionTrigger>& trigger, engine::Collider* other);
    void Volume2D(const engine::Ref<CollisionTrigger>& trigger, engine::Collider2D* other);
};

}  // namespace kitbag
