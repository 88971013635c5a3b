// 2D rigid bodies in the XY plane. Rotation is about z in degrees; angular velocity in degrees
// per second (the 2D convention). Fields reach the world before the next step.
#pragma once

#include "engine/core/component.h"
#include "engine/core/vector2.h"

namespace engine {

struct Body2DState;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
enum class ForceMode2D { Force, Impulse };

class Rigidbody2D : public Behaviour {
    HUSHRUN_TYPE(Rigidbody2D, Behaviour)

public:
    ~Rigidbody2D() override;

    RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
    float mass = 1.0f;
    float gravityScale = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool freezeRotation = false;

    Vector2 velocity() const;
    void SetVelocity(const Vector2& v);
    float angularVelocity() const;  // degrees per second
    void SetAngularVelocity(float w);
    Vector2 position() const;
    float rotation() const;  // degrees

    void AddForce(const Vector2& force, ForceMode2D mode = ForceMode2D::Force);
    // Moves there during the next step (a kinematic body sweeps, a dynamic one is placed).
    void MovePosition(const Vector2& p);

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(ClassBuilder<Rigidbody2D>& b);

    Body2DState* state() const { return state_; }
    void SetState(Body2DState* s) { state_ = s; }

private:
    Body2DState* state_ = nullptr;
};

}  // namespace engine
