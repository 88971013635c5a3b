// 2D ray casts and contacts on Box2D.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "physics_fixture.h"

namespace {

using namespace engine;

// Checks 2D ray casts, landing contacts and trigger crossings in small scenes built from boxes and
// circles. Listener2D components write their messages to this shared log, which SetUp empties
// before each test. The tests compare the log as a whole, so the order between the two parties and
// the number of messages both count.
std::vector<std::string> log2d;

// Handles enters and exits but no stays, so a long rest adds nothing to the log and the expected
// lists stay short.
class Listener2D : public Behaviour {
    HUSHRUN_TYPE(Listener2D, Behaviour)
public:
    Collision2D first;
    bool seen = false;
    void OnCollisionEnter2D(const Collision2D& c) override {
        Note("CE", c.collider.GetEvenIfDestroying());
        // Only the first enter is kept, as a copy that can be examined after the steps are done;
        // later contacts do not replace it.
        if (!seen) first = c, seen = true;
    }
    void OnCollisionExit2D(const Collision2D& c) override {
        Note("CX", c.collider.GetEvenIfDestroying());
    }
    void OnTriggerEnter2D(Collider2D* o) override { Note("TE", o); }
    void OnTriggerExit2D(Collider2D* o) override { Note("TX", o); }
    void Note(const char* what, Collider2D* other) {
        log2d.push_back(gameObject()->name + ":" + what + ":" + other->gameObject()->name);
    }
};

class Physics2DTest : public physics_support::PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        log2d.clear();
    }
    // The box is static until the caller adds a Rigidbody2D to its object.
    static BoxCollider2D* Box2D(const std::string& name, const Vector2& pos, const Vector2& size) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(pos);
        auto* c = go->AddComponent<BoxCollider2D>();
        c->size = size;
        Physics::SyncTransforms();
        return c;
    }
};

TEST_F(Physics2DTest, RaycastHitsClosestWithPointNormalDistanceAndFraction) {
    // Created before the nearer box, so returning shapes in creation order would fail the test.
    Box2D("far", {10, 0}, {2, 2});
    Steps(1);  // fields set after AddComponent reach Box2D at the step
    BoxCollider2D* near = Box2D("near", {5, 0}, {2, 2});
    GameObject* ball = GameObject::Create("ball");
    ball->transform()->SetPosition({0, 5, 0});
    auto* circle = ball->AddComponent<CircleCollider2D>();
    circle->radius = 1;
    Steps(1);
    // The direction has length 3, yet the distance comes back as 4, the near box's face at 5 - 1,
    // and not 4 / 3: the direction is normalized. The fraction is relative to the maximum
    // distance, 4 / 20 = 0.2.
    RaycastHit2D hit = Physics2D::Raycast({0, 0}, {3, 0}, 20);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider, near);
    EXPECT_NEAR(hit.distance, 4, 1e-4f);
    EXPECT_NEAR(hit.fraction, 4.0f / 20, 1e-5f);
    EXPECT_NEAR(hit.point.x, 4, 1e-4f);
    EXPECT_NEAR(hit.normal.x, -1, 1e-5f);
    RaycastHit2D up = Physics2D::Raycast({0, 0}, {0, 1});
    ASSERT_TRUE(up);
    EXPECT_EQ(up.collider, circle);
    EXPECT_NEAR(up.distance, 4, 1e-3f);
    // Stops 0.1 short of the near face at x = 4. The check after it shows that a zero direction
    // gives no hit.
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 3.9f));
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {0, 0}));
    near->gameObject()->layer = 8;
    // No step runs after the layer change, so the mask is tested against the object's current
    // layer.
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}, 20, 1 << 8).collider, near);
    EXPECT_NE(Physics2D::Raycast({0, 0}, {1, 0}, 20, 1 << 0).collider, near);
    // The circle sits above the ray, which leaves the two boxes. No sorting here: the result
    // itself must be ordered nearest first.
    std::vector<RaycastHit2D> all = Physics2D::RaycastAll({0, 0}, {1, 0});
    ASSERT_EQ(all.size(), 2u);
    EXPECT_LT(all[0].distance, all[1].distance);
}

TEST_F(Physics2DTest, FallingBoxLandsWithAnUpwardNormalAndImpulse) {
    BoxCollider2D* ground = Box2D("ground", {0, -0.5f}, {20, 1});
    ground->gameObject()->AddComponent<Listener2D>();
    GameObject* crate = GameObject::Create("crate");
    crate->transform()->SetPosition({0, 3, 0});
    crate->AddComponent<BoxCollider2D>();
    auto* rb = crate->AddComponent<Rigidbody2D>();
    rb->mass = 2;
    auto* l = crate->AddComponent<Listener2D>();
    Steps(120);
    EXPECT_NEAR(crate->transform()->position().y, 0.5f, 0.03f);
    // Exactly one enter each in 120 steps, so the crate must not bounce free of the ground and
    // land again; the ground is told first.
    EXPECT_EQ(log2d, (std::vector<std::string>{"ground:CE:crate", "crate:CE:ground"}));
    ASSERT_TRUE(l->seen);
    ASSERT_GT(l->first.contactCount(), 0);
    EXPECT_GT(l->first.GetContact(0).normal.y, 0.99f);
    EXPECT_GT(l->first.GetContact(0).normalImpulse, 0);
    // Positive although the crate falls: the ground's velocity minus the crate's.
    EXPECT_GT(l->first.relativeVelocity.y, 4);
    log2d.clear();
    crate->transform()->SetPosition({0, 5, 0});
    Steps(2);
    EXPECT_EQ(log2d, (std::vector<std::string>{"ground:CX:crate", "crate:CX:ground"}));
}

TEST_F(Physics2DTest, TriggerEnterAndExitAsABodyCrossesIt) {
    // The zone covers x 4.5 to 5.5, so a circle of radius 0.2 overlaps it while its centre moves
    // from 4.3 to 5.7. At speed 10 that takes 0.14 s, and the 60 steps carry it well beyond.
    BoxCollider2D* zone = Box2D("zone", {5, 0}, {1, 4});
    zone->isTrigger = true;
    GameObject* runner = GameObject::Create("runner");
    runner->AddComponent<CircleCollider2D>()->radius = 0.2f;
    auto* rb = runner->AddComponent<Rigidbody2D>();
    // Keeps the runner at y = 0, so it crosses the zone instead of falling past it.
    rb->gravityScale = 0;
    runner->AddComponent<Listener2D>();
    rb->SetVelocity({10, 0});
    Steps(60);
    EXPECT_EQ(log2d, (std::vector<std::string>{"runner:TE:zone", "runner:TX:zone"}));
    // The unchanged speed shows that the trigger reports the crossing without pushing back.
    EXPECT_NEAR(rb->velocity().x, 10, 1e-3f);
}

}  // namespace
