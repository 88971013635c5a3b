// 2D colliders in the XY plane: boxes and circles, scaled by the object's lossy scale (a circle
// by the larger of x and y). On a 2D body's object or below it they are part of that body.
#pragma once

#include "engine/core/component.h"
#include "engine/core/vector2.h"

namespace engine {

class Rigidbody2D;
struct Collider2DState;

class Collider2D : public Behaviour {
    HUSHRUN_TYPE(Collider2D, Behaviour)

public:
    ~Collider2D() override;

    bool isTrigger = false;
    Vector2 offset;  // local

    Rigidbody2D* attachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(ClassBuilder<Collider2D>& b);

    Collider2DState* state() const { return state_; }
    void SetState(Collider2DState* s) { state_ = s; }

private:
    Collider2DState* state_ = nullptr;
};

class BoxCollider2D : public Collider2D {
    HUSHRUN_TYPE(BoxCollider2D, Collider2D)

public:
    Vector2 size = Vector2::one;

    static void Describe(ClassBuilder<BoxCollider2D>& b);
};

class CircleCollider2D : public Collider2D {
    HUSHRUN_TYPE(CircleCollider2D, Collider2D)

public:
    float radius = 0.5f;

    static void Describe(ClassBuilder<CircleCollider2D>& b);
};

}  // namespace engine
