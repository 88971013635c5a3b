// Layer changes at run time (a dead guard's bones moving to a ragdoll layer) and changes of the
// collision matrix take effect at the next physics step, for contacts already made too.
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "physics_fixture.h"

namespace {

using namespace engine;

constexpr int FALLEN = 9;  // a layer that does not collide with the default one

// Counts collision enters and exits in both worlds.
class ContactCount : public Behaviour {
    HUSHRUN_TYPE(ContactCount, Behaviour)
public:
    int enters = 0, exits = 0;
    void OnCollisionEnter(const Collision&) override { ++enters; }
    void OnCollisionExit(const Collision&) override { ++exits; }
    void OnCollisionEnter2D(const Collision2D&) override { ++enters; }
    void OnCollisionExit2D(const Collision2D&) override { ++exits; }
};

class LayerChangeTest : public physics_support::PhysicsTest {
protected:
    // A box resting (long enough to fall asleep) on a floor, both on the default layer.
    GameObject* Rest(bool flat) {
        GameObject* box = GameObject::Create("box");
        if (flat) {
            GameObject* floor = GameObject::Create("floor");
            floor->transform()->SetPosition({0, -0.5f, 0});
            floor->AddComponent<BoxCollider2D>()->size = {20, 1};
            box->transform()->SetPosition({0, 0.5f, 0});
            box->AddComponent<BoxCollider2D>()->size = {1, 1};
            box->AddComponent<Rigidbody2D>();
            Physics::SyncTransforms();
        } else {
            Box("floor", {0, -0.5f, 0}, {20, 1, 20});
            box->transform()->SetPosition({0, 0.5f, 0});
            box->AddComponent<BoxCollider>();
            box->AddComponent<Rigidbody>();
        }
        count = box->AddComponent<ContactCount>();
        Steps(200);
        return box;
    }
    static void SetMatrix(bool flat, bool collide) {
        if (!flat) {
            Physics::IgnoreLayerCollision(0, FALLEN, !collide);
            return;
        }
        auto& m = ProjectSettings::Current().collisionMatrix;
        if (collide) {
            m[0] |= 1u << FALLEN;
            m[FALLEN] |= 1u;
        } else {
            m[0] &= ~(1u << FALLEN);
            m[FALLEN] &= ~1u;
        }
        Engine::SettingsChanged();
    }
    ContactCount* count = nullptr;
};

TEST_F(LayerChangeTest, MovingToALayerThatIgnoresTheFloorEndsTheContactAtTheNextStep) {
    for (bool flat : {false, true}) {
        SCOPED_TRACE(flat ? "2D" : "3D");
        Engine::Reset();
        SetMatrix(flat, false);
        GameObject* box = Rest(flat);
        ASSERT_EQ(count->enters, 1);
        ASSERT_EQ(count->exits, 0);
        box->layer = FALLEN;
        Steps(1);
        EXPECT_EQ(count->exits, 1);
        Steps(30);
        EXPECT_LT(box->transform()->position().y, -0.5f) << "it falls through";
        EXPECT_EQ(count->enters, 1);
    }
}

TEST_F(LayerChangeTest, IgnoringAPairEndsItsContactsAndCollidingAgainRestoresThem) {
    for (bool flat : {false, true}) {
        SCOPED_TRACE(flat ? "2D" : "3D");
        Engine::Reset();
        GameObject* box = Rest(flat);
        box->layer = FALLEN;
        Steps(1);
        ASSERT_EQ(count->exits, 0) << "the layers still collide";
        SetMatrix(flat, false);
        Steps(1);
        EXPECT_EQ(count->exits, 1);
        SetMatrix(flat, true);
        Steps(1);
        EXPECT_EQ(count->enters, 2);
        Steps(30);
        EXPECT_GT(box->transform()->position().y, 0.3f) << "back on the floor";
    }
}

}  // namespace
