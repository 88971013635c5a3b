// Ray casts against every shape, from inside shapes, through masks and triggers; RaycastAll.
#include <gtest/gtest.h>

#include <cmath>

#include "physics_fixture.h"

namespace {

using namespace engine;

// Casts rays, mostly along +z from the origin, at colliders placed so that the expected distance
// can be worked out by hand. A cast fills a RaycastHit, which the tests compare by collider, body,
// transform, point, distance and normal. New colliders and enabled or active switches are seen by
// the next cast, while tests that move a transform or set isTrigger call SyncTransforms first.
// Settings changed in a test last until Engine::Reset.
class RaycastTest : public physics_support::PhysicsTest {};

// One row of the table: the shape to build, the ray to cast and the answer worked out by hand. The
// direction need not be of unit length, and the normal is normalized before it is compared.
struct ShapeCase {
    const char* name;
    int shape;  // 0 box, 1 sphere, 2 capsule (y), 3 capsule (x), 4 mesh quad
    Vector3 origin;
    Vector3 direction;
    float distance;  // expected
    Vector3 normal;  // expected
};

// Places every shape at z = 10, which the distances in the table count on. The caller owns
// nothing; the collider belongs to its object.
Collider* MakeShape(int shape) {
    GameObject* go = GameObject::Create("target");
    go->transform()->SetPosition({0, 0, 10});
    switch (shape) {
        case 0: {
            auto* c = go->AddComponent<BoxCollider>();
            c->size = {2, 2, 2};
            return c;
        }
        case 1: {
            auto* c = go->AddComponent<SphereCollider>();
            c->radius = 1;
            return c;
        }
        case 2:
        case 3: {
            auto* c = go->AddComponent<CapsuleCollider>();
            c->radius = 0.5f;
            c->height = 3;
            // Shape 2 stands along y (axis 1) and shape 3 lies along x (axis 0). The height of 3
            // includes the caps, so the tip is 1.5 from the centre.
            c->direction = shape == 2 ? 1 : 0;
            return c;
        }
        default: {
            auto* c = go->AddComponent<MeshCollider>();
            // A quad in the z = 10 plane facing -z (clockwise seen from -z).
            c->SetMesh({{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}}, {0, 1, 2, 0, 2, 3});
            return c;
        }
    }
}

TEST_F(RaycastTest, HitsEachShapeAtTheExpectedPointAndNormal) {
    const float d45 = std::sqrt(0.5f);
    // Off-centre sphere: at x = 0.6 the half chord is sqrt(1 - 0.36) = 0.8, so the hit is at 10 -
    // 0.8 = 9.2 and the normal is (0.6, 0, -0.8). Upright capsule from above: the tip is at 1.5,
    // so a ray from 10 travels 8.5. Angled mesh: 5 along z at 45 degrees is 5 / 0.7071 = 7.07.
    const ShapeCase cases[] = {
        {"box head-on", 0, {0, 0, 0}, {0, 0, 1}, 9, {0, 0, -1}},
        {"box from above", 0, {0, 5, 10}, {0, -1, 0}, 4, {0, 1, 0}},
        {"box at 45 degrees onto its side", 0, {-5, 0, 6}, {1, 0, 1}, 4 * 1.4142135f, {-1, 0, 0}},
        {"sphere head-on", 1, {0, 0, 0}, {0, 0, 1}, 9, {0, 0, -1}},
        {"sphere off-centre", 1, {0.6f, 0, 0}, {0, 0, 1}, 10 - 0.8f, {0.6f, 0, -0.8f}},
        {"upright capsule from the side", 2, {0, 1, 0}, {0, 0, 1}, 9.5f, {0, 0, -1}},
        {"upright capsule onto its cap", 2, {0, 10, 10}, {0, -1, 0}, 8.5f, {0, 1, 0}},
        {"lying capsule onto its cap", 3, {10, 0, 10}, {-1, 0, 0}, 8.5f, {1, 0, 0}},
        {"mesh front face", 4, {0.5f, 0.5f, 0}, {0, 0, 1}, 10, {0, 0, -1}},
        {"mesh at an angle", 4, {-5, 0, 5}, {1, 0, 1}, 5 / d45, {0, 0, -1}},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the target of the previous row, which stood at the same place and could take the
        // hit.
        Engine::Reset();
        Collider* target = MakeShape(c.shape);
        RaycastHit hit;
        // The direction is stretched on purpose: the distance must come back in world units, not
        // as a multiple of the vector passed in.
        ASSERT_TRUE(Physics::Raycast(c.origin, c.direction * 3.0f, hit));
        EXPECT_EQ(hit.collider, target);
        EXPECT_EQ(hit.transform, target->transform());
        EXPECT_EQ(hit.rigidbody, nullptr);
        EXPECT_NEAR(hit.distance, c.distance, 2e-3f);
        Vector3 expectPoint = c.origin + c.direction.normalized() * c.distance;
        EXPECT_NEAR((hit.point - expectPoint).magnitude(), 0, 2e-3f);
        // Ten times looser than the checks on distance and point.
        EXPECT_NEAR((hit.normal - c.normal.normalized()).magnitude(), 0, 2e-2f);
    }
}

TEST_F(RaycastTest, AHitKeptPastItsFrameAnswersNullOnceItsPartiesAreGone) {
    BoxCollider* crate = Box("crate", {0, 0, 5});
    auto* body = crate->gameObject()->AddComponent<Rigidbody>();
    body->useGravity = false;
    Physics::SyncTransforms();
    RaycastHit kept;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, kept));
    EXPECT_EQ(kept.collider, crate);
    EXPECT_EQ(kept.rigidbody, body);
    EXPECT_EQ(kept.transform, crate->transform());
    // A step passes both before and after the destruction, so the hit is read well past the frame
    // it was made in.
    Steps(1);
    DestroyImmediate(crate->gameObject());
    Steps(1);
    // A raw pointer would dangle here; the handles know.
    EXPECT_FALSE(kept.collider);
    EXPECT_FALSE(Exists(kept.rigidbody));
    EXPECT_EQ(kept.transform.Get(), nullptr);
    EXPECT_TRUE(kept.collider == nullptr);
}

TEST_F(RaycastTest, MeshIsHitFromItsFrontOnly) {
    // The quad faces -z, so the ray going towards +z meets its front and the one coming back from
    // z = 20 meets its back.
    MakeShape(4);
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    EXPECT_FALSE(Physics::Raycast({0, 0, 20}, {0, 0, -1}));
}

TEST_F(RaycastTest, MissesBeyondMaxDistanceAndWithAZeroDirection) {
    Box("b", {0, 0, 10}, {2, 2, 2});
    RaycastHit hit;
    // The box is 2 deep, so its front face is at z = 9: a reach of 8.9 falls short and 9.1 gets
    // there.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 8.9f));
    EXPECT_EQ(hit.collider, nullptr);
    EXPECT_EQ(hit.distance, 0);
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 9.1f));
    // The cast before this one filled the hit, so the null collider below shows that a miss clears
    // old results instead of leaving them.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::zero, hit));
    EXPECT_EQ(hit.collider, nullptr);
}

TEST_F(RaycastTest, ColliderContainingTheOriginIsSkipped) {
    Box("outer", {0, 0, 0}, {4, 4, 4});
    BoxCollider* far = Box("far", {0, 0, 10});
    Sphere("ball", {0, 0, 0}, 1);
    RaycastHit hit;
    // The origin lies inside both the outer box and the ball. Neither is reported, not even where
    // the ray leaves it, and the far box answers at 10 - 0.5 = 9.5.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, far);
    EXPECT_NEAR(hit.distance, 9.5f, 2e-3f);
}

TEST_F(RaycastTest, ClosestHitWinsWhateverTheCreationOrder) {
    BoxCollider* far = Box("far", {0, 0, 20});
    BoxCollider* near = Box("near", {0, 0, 10});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, near);
    // Casting back from z = 30 makes the box created first the closer one, so both orders of
    // creation are covered.
    ASSERT_TRUE(Physics::Raycast({0, 0, 30}, {0, 0, -1}, hit));
    EXPECT_EQ(hit.collider, far);
}

TEST_F(RaycastTest, LayerMaskSelectsLayersAndDefaultSkipsIgnoreRaycast) {
    BoxCollider* near = Box("near", {0, 0, 5});
    BoxCollider* far = Box("far", {0, 0, 10});
    near->gameObject()->layer = 2;  // Ignore Raycast
    far->gameObject()->layer = 8;
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, far);
    // The boxes are on layers 2 and 8, so a mask with only layer 0 finds nothing. Naming layer 2
    // in the mask below reaches the box that the default mask passes over.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Physics::kInfinity, 1 << 0));
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Physics::kInfinity, 1 << 2));
    EXPECT_EQ(hit.collider, near);
}

TEST_F(RaycastTest, TriggersAreHitUnlessTheSettingIsOff) {
    BoxCollider* trigger = Box("trigger", {0, 0, 5});
    trigger->isTrigger = true;
    Physics::SyncTransforms();
    BoxCollider* solid = Box("solid", {0, 0, 10});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, trigger);
    Physics::SetQueriesHitTriggers(false);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, solid);
    // RaycastAll follows the same setting; with triggers on it would report two.
    EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}).size(), 1u);
}

TEST_F(RaycastTest, SettingComesFromTheProjectAndAResetRestoresTheDefault) {
    ProjectSettings::Current().queriesHitTriggers = false;
    // Writing to the project settings is not enough by itself; this call carries the new value
    // into physics.
    Engine::SettingsChanged();
    BoxCollider* trigger = Box("trigger", {0, 0, 5});
    trigger->isTrigger = true;
    Physics::SyncTransforms();
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    // The reset also removes the objects, so the trigger is built again. The settings are not
    // written a second time: the reset alone brings the default back.
    Engine::Reset();
    Box("trigger", {0, 0, 5})->isTrigger = true;
    Physics::SyncTransforms();
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
}

TEST_F(RaycastTest, RaycastAllReportsEachColliderOnceAndNonAllocStopsAtCapacity) {
    // The row stands at z = 5, 8, 11, 14 and 17. With the quad at 30 that makes six hits. The ray
    // crosses the quad on the diagonal shared by its two triangles, and it must still count once.
    for (int i = 0; i < 5; ++i) Box("row", {0, 0, 5.0f + 3 * i});
    Box("aside", {5, 0, 5});
    MakeShape(4)->transform()->SetPosition({0, 0, 30});
    Physics::SyncTransforms();
    std::vector<RaycastHit> all = Physics::RaycastAll({0, 0, 0}, {0, 0, 1});
    EXPECT_EQ(all.size(), 6u);
    for (const RaycastHit& h : all) {
        EXPECT_NE(h.collider->gameObject()->name, "aside");
        // With the ray starting at the origin along +z, a hit's z equals its distance. The order
        // of the results is not checked.
        EXPECT_NEAR(h.point.z, h.distance, 1e-3f);
    }
    // Front faces are at 4.5, 7.5 and 10.5, so a reach of 10 takes in two.
    EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 10).size(), 2u);
    RaycastHit buffer[3];
    EXPECT_EQ(Physics::RaycastNonAlloc({0, 0, 0}, {0, 0, 1}, buffer, 3), 3);
    EXPECT_EQ(Physics::RaycastNonAlloc({0, 0, 0}, {0, 0, 1}, buffer, 0), 0);
}

TEST_F(RaycastTest, ScaledAndRotatedShapesAndBodyChildren) {
    BoxCollider* b = Box("scaled", {0, 0, 10});
    b->transform()->SetLocalScale({1, 1, 4});  // 4 deep: front face at z = 8
    // A roll about z, the ray's own axis, leaves the depth of the front face unchanged.
    b->transform()->SetRotation(Quaternion::Euler(0, 0, 45));
    Physics::SyncTransforms();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 8, 2e-3f);

    GameObject* body = GameObject::Create("body");
    body->transform()->SetPosition({10, 0, 0});
    auto* rb = body->AddComponent<Rigidbody>();
    rb->useGravity = false;
    GameObject* child = GameObject::Create("child");
    child->transform()->SetParent(body->transform(), false);
    child->transform()->SetLocalPosition({0, 0, 5});
    // The child ends up at (10, 0, 5) in the world. Its radius keeps the default of 0.5, hence the
    // distance of 4.5 below.
    auto* sc = child->AddComponent<SphereCollider>();
    ASSERT_TRUE(Physics::Raycast({10, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, sc);
    EXPECT_EQ(hit.rigidbody, rb);
    // For a collider under a body the hit names the body's transform, not the child's; the
    // collider is the way to find the part that was struck.
    EXPECT_EQ(hit.transform, body->transform());
    EXPECT_NEAR(hit.distance, 4.5f, 2e-3f);
    EXPECT_EQ(sc->attachedRigidbody(), rb);
}

TEST_F(RaycastTest, DisabledAndDestroyedCollidersLeaveTheWorld) {
    BoxCollider* b = Box("b", {0, 0, 10});
    b->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    b->SetEnabled(true);
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    b->gameObject()->SetActive(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    // Switched on again first, so that the last miss can only come from the destruction.
    b->gameObject()->SetActive(true);
    DestroyImmediate(b->gameObject());
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
}

TEST_F(RaycastTest, SphereCastAndOverlapSphere) {
    BoxCollider* wall = Box("wall", {0, 0, 10}, {10, 10, 1});
    SphereCollider* ball = Sphere("ball", {3, 0, 0}, 0.5f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, wall);
    // The distance is how far the sphere's centre travels: the wall's face is at 9.5 and the
    // radius is 0.5, giving 9.0. The point lies on the face itself, at 9.5.
    EXPECT_NEAR(hit.distance, 9.0f, 1e-2f);
    EXPECT_NEAR(hit.point.z, 9.5f, 1e-2f);
    // Reaches x = 2.6 while the ball begins at 2.5, so they overlap by 0.1.
    auto near = Physics::OverlapSphere({2, 0, 0}, 0.6f);
    ASSERT_EQ(near.size(), 1u);
    EXPECT_EQ(near[0], ball);
    // From 9 a radius of 0.6 reaches 9.6, past the face at 9.5; from 8 a radius of 0.4 stops at
    // 8.4.
    EXPECT_TRUE(Physics::CheckSphere({0, 0, 9}, 0.6f));
    EXPECT_FALSE(Physics::CheckSphere({0, 0, 8}, 0.4f));
}

}  // namespace
