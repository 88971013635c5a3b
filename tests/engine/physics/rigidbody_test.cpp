// Rigid bodies: velocity tracking, force modes, axis locks, kinematic following, transform sync.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/joints.h"
#include "physics_fixture.h"

namespace {

using namespace engine;

// Builds single bodies, disturbs them through velocity, forces, their transform, joints or layers,
// and compares where they end up with values worked out from a fixed step of 0.02 s. Body makes a
// unit box with gravity off unless asked for, so a body moves only by what its test does. Inputs
// given between steps take effect in the next Steps call, after which transform and body agree.
// Tests of gravity, layers and settings change global state, which Engine::Reset or the fixture
// puts back.
class RigidbodyTest : public physics_support::PhysicsTest {
protected:
    Rigidbody* Body(const Vector3& pos, float mass = 1, bool gravity = false) {
        GameObject* go = GameObject::Create("body");
        go->transform()->SetPosition(pos);
        go->AddComponent<BoxCollider>();
        auto* rb = go->AddComponent<Rigidbody>();
        rb->mass = mass;
        rb->useGravity = gravity;
        return rb;
    }
};

// Sets the body's velocity in every fixed update.
class Driver : public Behaviour {
    HUSHRUN_TYPE(Driver, Behaviour)
public:
    Vector3 v;
    void FixedUpdate() override { GetComponent<Rigidbody>()->SetVelocity(v); }
};

TEST_F(RigidbodyTest, VelocitySetEveryStepMovesTheBodyAndItsTransformExactly) {
    Rigidbody* rb = Body({0, 1, 0});
    auto* d = rb->gameObject()->AddComponent<Driver>();
    d->v = {0.3f, 0, 2};  // slow enough that a body could fall asleep if we let it
    // The expected place is worked out afresh from the step count, so a small error per step would
    // add up and show. After 300 steps, or 6 s, x is 1.8 and z is 12.
    for (int i = 1; i <= 300; ++i) {
        Steps(1);
        const float t = i * Time::fixedDeltaTime;
        ASSERT_NEAR(rb->transform()->position().x, 0.3f * t, 1e-3f) << "step " << i;
        ASSERT_NEAR(rb->transform()->position().z, 2 * t, 1e-3f) << "step " << i;
    }
    EXPECT_NEAR(rb->position().z, rb->transform()->position().z, 1e-6f);
}

TEST_F(RigidbodyTest, ForceModesChangeVelocityAsDocumented) {
    struct Case {
        ForceMode mode;
        float expectedDv;  // for F = 10 along x, m = 4, dt = 0.02
    };
    // With F = 10, m = 4 and dt = 0.02: Force gives 10 * 0.02 / 4 = 0.05, Acceleration leaves out
    // the mass for 0.2, Impulse leaves out the time for 2.5, and VelocityChange leaves out both
    // for 10.
    const Case cases[] = {{ForceMode::Force, 10 * 0.02f / 4},
                          {ForceMode::Acceleration, 10 * 0.02f},
                          {ForceMode::Impulse, 10.0f / 4},
                          {ForceMode::VelocityChange, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        // Each case puts its body at the same place, so the previous one has to be gone or the two
        // would collide.
        Engine::Reset();
        Rigidbody* rb = Body({0, 0, 0}, 4);
        // Without this, drag could slow the body in the second step and blur the check that the
        // force has ended.
        rb->drag = 0;
        rb->AddForce({10, 0, 0}, c.mode);
        Steps(1);
        EXPECT_NEAR(rb->velocity().x, c.expectedDv, 1e-4f);
        // A force lasts one step only.
        Steps(1);
        EXPECT_NEAR(rb->velocity().x, c.expectedDv, 1e-4f);
    }
}

TEST_F(RigidbodyTest, GravityDragAndTheAngularCap) {
    Rigidbody* falling = Body({0, 0, 0}, 1, true);
    Rigidbody* floating = Body({5, 0, 0}, 1, false);
    Steps(10);
    // Ten steps of 0.02 s are 0.2 s of falling, which makes -1.962.
    EXPECT_NEAR(falling->velocity().y, -9.81f * 0.2f, 1e-3f);
    EXPECT_EQ(floating->velocity().y, 0);
    Physics::SetGravity({0, 0, 0});
    floating->drag = 1;
    floating->SetVelocity({1, 0, 0});
    Steps(1);
    // Drag divides by 1 + drag * dt, giving 1 / 1.02 = 0.98039. Multiplying by 1 - drag * dt would
    // give 0.98, which the tolerance is tight enough to tell apart.
    EXPECT_NEAR(floating->velocity().x, 1 / (1 + 0.02f), 1e-5f);
    EXPECT_FLOAT_EQ(floating->maxAngularVelocity, 7);
    floating->SetAngularVelocity({0, 50, 0});
    // No step runs in between, so the cap already applies when the velocity is set: 50 is cut to
    // 7.
    EXPECT_NEAR(floating->angularVelocity().magnitude(), 7, 1e-4f);
}

TEST_F(RigidbodyTest, FrozenAxesHoldUnderForcesAndCollisions) {
    Rigidbody* rb = Body({0, 0, 0});
    rb->useGravity = true;
    rb->constraints = RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation;
    // Offset in y and z so that the blow lands off centre and would lift or turn a body that was
    // free to do so.
    Rigidbody* hitter = Body({-3, 0.3f, 0.2f});
    hitter->SetVelocity({10, 0, 0});
    // The y part must vanish on the frozen axis, while the z part gives a body of mass 1 a speed
    // of 5.
    rb->AddForce({0, 50, 5}, ForceMode::Impulse);
    rb->AddTorque({0, 10, 0}, ForceMode::Impulse);
    Steps(50);
    EXPECT_FLOAT_EQ(rb->transform()->position().y, 0);
    EXPECT_GT(rb->transform()->position().z, 1);  // the free axis moved
    EXPECT_TRUE(rb->transform()->rotation() == Quaternion::identity);
    EXPECT_GT(rb->transform()->position().x, 0.1f);  // pushed along x by the hitter
}

TEST_F(RigidbodyTest, MovingTheTransformInCodeTeleportsTheBody) {
    Rigidbody* rb = Body({0, 0, 0});
    rb->SetVelocity({1, 0, 0});
    Steps(1);
    rb->transform()->SetPosition({0, 10, 0});
    Steps(1);
    EXPECT_NEAR(rb->position().y, 10, 1e-5f);
    // The first step had already carried the body to x = 0.02. The teleport puts it back to 0 and
    // the second step adds 0.02 again; a result of 0.04 would mean that the move in x was lost.
    EXPECT_NEAR(rb->position().x, 0.02f, 1e-4f);
    // A teleport changes the place only and keeps the velocity.
    EXPECT_NEAR(rb->velocity().x, 1, 1e-5f);
}

TEST_F(RigidbodyTest, KinematicBodyFollowsItsTransformAndPushesDynamicOnes) {
    Rigidbody* pusher = Body({0, 0, 0});
    pusher->isKinematic = true;
    Rigidbody* box = Body({1.2f, 0, 0});
    for (int i = 1; i <= 50; ++i) {
        // Moves 0.05 per step, or 2.5 units a second, and closes the gap of 0.2 to the box before
        // pushing it along.
        pusher->MovePosition({0.05f * i, 0, 0});
        Steps(1);
    }
    EXPECT_NEAR(pusher->transform()->position().x, 2.5f, 1e-4f);
    // Two unit boxes that touch have their centres 1 apart; 0.9 leaves room for slight overlap.
    EXPECT_GT(box->transform()->position().x, 2.5f + 0.9f);
    pusher->transform()->SetPosition({0, 5, 0});
    Steps(1);
    EXPECT_NEAR(pusher->position().y, 5, 1e-5f);
    // Setting the transform is a jump, not a motion. Read as a motion, 5 units in one step would
    // be a speed of 250.
    EXPECT_EQ(pusher->velocity().y, 0);
}

TEST_F(RigidbodyTest, ChildCollidersMakeOneCompoundBody) {
    GameObject* root = GameObject::Create("root");
    auto* rb = root->AddComponent<Rigidbody>();
    for (float x : {-1.0f, 1.0f}) {
        GameObject* part = GameObject::Create("part");
        part->transform()->SetParent(root->transform());
        part->transform()->SetLocalPosition({x, 0, 0});
        part->AddComponent<SphereCollider>()->radius = 0.25f;
    }
    BoxCollider* floor = Box("floor", {0, -1, 0}, {10, 1, 10});
    Steps(100);
    // Resting on both spheres: level, on the floor, parts in place.
    EXPECT_NEAR(root->transform()->position().y, -0.25f, 0.02f);
    EXPECT_LT(Quaternion::Angle(root->transform()->rotation(), Quaternion::identity), 2);
    EXPECT_EQ(floor->attachedRigidbody(), nullptr);
    for (int i = 0; i < 2; ++i) {
        auto* c = root->transform()->GetChild(i)->gameObject()->GetComponent<SphereCollider>();
        EXPECT_EQ(c->attachedRigidbody(), rb);
    }
    // Without the body the parts are static where they are.
    rb->SetEnabled(false);
    auto* c0 = root->transform()->GetChild(0)->gameObject()->GetComponent<SphereCollider>();
    EXPECT_EQ(c0->attachedRigidbody(), nullptr);
    EXPECT_TRUE(Physics::Raycast({-1, 5, 0}, Vector3::down));
}

TEST_F(RigidbodyTest, IgnoredLayersPassThroughEachOther) {
    Box("floor", {0, -1, 0}, {10, 1, 10})->gameObject()->layer = 9;
    Rigidbody* rb = Body({0, 1, 0}, 1, true);
    rb->gameObject()->layer = 8;
    Physics::IgnoreLayerCollision(8, 9);
    // Asked with the layers swapped, as the pair has no order.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
    Steps(60);
    // The floor's underside is at -1.5, so below -2 the body has gone right through.
    EXPECT_LT(rb->position().y, -2);
}

TEST_F(RigidbodyTest, CollisionMatrixComesFromTheProjectSettings) {
    // The matrix holds a row of bits for each layer, so a pair appears twice. Both bits are
    // cleared to keep the two rows in agreement.
    ProjectSettings::Current().collisionMatrix[8] &= ~(1u << 9);
    ProjectSettings::Current().collisionMatrix[9] &= ~(1u << 8);
    Engine::SettingsChanged();
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(8, 9));
    // Only the pair was switched off; layer 8 still collides with itself.
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 8));
    Engine::Reset();
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 9)) << "a reset restores the defaults";
}

TEST_F(RigidbodyTest, HingeKeepsTheBodyOnItsAxisWithinLimits) {
    Rigidbody* door = Body({1, 0, 0});
    door->useGravity = true;
    auto* hinge = door->gameObject()->AddComponent<HingeJoint>();
    // The anchor is in the body's own space: -1 from a body at x = 1 puts the pivot at the world's
    // origin, so the distance from the origin is the length of the arm.
    hinge->anchor = {-1, 0, 0};  // world (0, 0, 0)
    hinge->axis = {0, 0, 1};
    hinge->useLimits = true;
    hinge->limits = {-30, 30};
    Steps(150);
    Vector3 p = door->transform()->position();
    EXPECT_NEAR(p.magnitude(), 1, 0.05f);  // still 1 m from the pivot
    EXPECT_NEAR(p.z, 0, 0.02f);            // only turned about z
    // Gravity swings the door below the x axis, so y is negated to measure downwards; the factor
    // turns radians into degrees. At the limit the body is near (0.87, -0.5), which gives 30.
    float angle = std::atan2(-p.y, p.x) * 57.29578f;
    EXPECT_NEAR(std::fabs(angle), 30, 4);
}

}  // namespace
