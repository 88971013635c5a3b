// Ray casts against static boxes, spheres and capsules are exact: a table of rays with analytic
// distances and normals, through the static index and through the general query alike, sharp box
// corners (which Bullet's own test rounds by the margin), touching rays, inside starts, and
// RaycastAll along a row of every shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/transform.h"
#include "engine/physics/internal/physics_world_internal.h"
#include "physics_fixture.h"

namespace {

using namespace engine;

// Casts rays at a row of static shapes, ten units apart along x, and compares each hit with
// distances and normals worked out by hand. SetUp builds the row afresh for each test and keeps
// the turned box, whose rotation supplies an expected normal. The first test runs its table twice,
// switching staticRayFastPath on the physics world between the static index and the general query,
// and sets it back to true at the end. The second sends one ray along the whole row and expects
// every shape once. No test steps the simulation, so the poses and sizes have to be synced before
// the first cast.
class ExactRayTest : public physics_support::PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        // A wall, a box turned 45 degrees, a ball, a standing and a lying capsule, in a row
        // along x at z = 10.
        Box("wall", {0, 1, 10}, {2, 2, 0.4f});
        turned = Box("turned", {10, 1, 10}, {2, 1, 1});
        turned->transform()->SetRotation(Quaternion::Euler(0, 45, 0));
        Sphere("ball", {20, 1, 10}, 0.75f);
        Capsule("standing", {30, 1, 10}, 1);
        Capsule("lying", {40, 1, 10}, 0);
        // Needed because no step follows that would carry the positions, rotation and sizes set
        // above into the physics world.
        Physics::SyncTransforms();
    }
    static void Capsule(const std::string& name, const Vector3& pos, int direction) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(pos);
        auto* c = go->AddComponent<CapsuleCollider>();
        c->radius = 0.5f;
        c->height = 3;  // a core segment of 2
        // 0 lays the capsule along x, 1 stands it along y. With its centre at y = 1 the standing
        // one reaches from -0.5 to 2.5; the lying one, centred at x = 40, reaches from 38.5 to
        // 41.5.
        c->direction = direction;
    }
    BoxCollider* turned = nullptr;
};

// One ray and its expected result. For a miss, distance and normal are never read.
struct ExactCase {
    const char* name;
    Vector3 origin, direction;
    float maxDistance;
    const char* expected;  // "" for no hit
    float distance;
    Vector3 normal;
};

TEST_F(ExactRayTest, EveryPrimitiveGivesTheAnalyticHitOnBothPaths) {
    const Vector3 turnedFront = turned->transform()->rotation() * Vector3{0, 0, -1};
    // The wall's front is at 10 - 0.2 = 9.8. A ray 0.45 beside the centre of the ball (radius
    // 0.75) meets it sqrt(0.5625 - 0.2025) = 0.6 before the centre, at 9.4, with normal (0.45,
    // -0.6) / 0.75 = (0.6, -0.8). The caps work alike: 0.3 off the axis gives 0.4 of height above
    // the cap centre at y = 2, so a ray from y = 6 travels 3.6. Rays that only touch a surface, or
    // start inside or on one, count as misses.
    const ExactCase cases[] = {
        {"wall head-on", {0, 1, 0}, {0, 0, 1}, 20, "wall", 9.8f, {0, 0, -1}},
        {"wall at 30 degrees off its normal",
         {-3, 1, 4},
         {0.5f, 0, 0.8660254f},
         20,
         "wall",
         5.8f / 0.8660254f,
         {0, 0, -1}},
        {"wall's side face", {-5, 1, 10}, {1, 0, 0}, 20, "wall", 4, {-1, 0, 0}},
        {"wall's top", {0.5f, 5, 10.1f}, {0, -1, 0}, 20, "wall", 3, {0, 1, 0}},
        // 1 cm inside two edges: Bullet's margin-rounded box is millimetres deeper here.
        {"wall's sharp corner", {0.99f, 1.99f, 0}, {0, 0, 1}, 20, "wall", 9.8f, {0, 0, -1}},
        {"skims the wall's top face", {-5, 2, 10}, {1, 0, 0}, 10, "", 0, {}},
        {"just over the corner", {1.0001f, 2.0001f, 0}, {0, 0, 1}, 20, "", 0, {}},
        {"short of the wall", {0, 1, 0}, {0, 0, 1}, 9.7f, "", 0, {}},
        {"from inside the wall", {0, 1, 10}, {0, 0, 1}, 5, "", 0, {}},
        {"from the wall's face inwards", {0, 1, 9.8f}, {0, 0, 1}, 5, "", 0, {}},
        {"turned box onto its face",
         {10, 1, 0},
         {0, 0, 1},
         20,
         "turned",
         10 - 0.70710678f,
         turnedFront},
        {"ball head-on", {20, 1, 0}, {0, 0, 1}, 20, "ball", 9.25f, {0, 0, -1}},
        {"ball off-centre", {20.45f, 1, 0}, {0, 0, 1}, 20, "ball", 9.4f, {0.6f, 0, -0.8f}},
        {"ball diagonally", {17, -3, 10}, {0.6f, 0.8f, 0}, 20, "ball", 4.25f, {-0.6f, -0.8f, 0}},
        {"tangent to the ball", {20.75f, 1, 0}, {0, 0, 1}, 20, "", 0, {}},
        {"from inside the ball", {20, 1, 10}, {0, 0, 1}, 5, "", 0, {}},
        {"standing capsule's side", {30, 1, 0}, {0, 0, 1}, 20, "standing", 9.5f, {0, 0, -1}},
        {"standing capsule's top", {30, 6, 10}, {0, -1, 0}, 20, "standing", 3.5f, {0, 1, 0}},
        {"standing capsule's cap off-axis",
         {30.3f, 6, 10},
         {0, -1, 0},
         20,
         "standing",
         3.6f,
         {0.6f, 0.8f, 0}},
        {"standing capsule's cap from the side",
         {30, 2.3f, 0},
         {0, 0, 1},
         20,
         "standing",
         9.6f,
         {0, 0.6f, -0.8f}},
        {"from inside the capsule", {30, 1, 10}, {0, 0, 1}, 5, "", 0, {}},
        {"lying capsule's end", {35, 1, 10}, {1, 0, 0}, 20, "lying", 3.5f, {-1, 0, 0}},
        {"lying capsule's side", {40.5f, 1, 0}, {0, 0, 1}, 20, "lying", 9.5f, {0, 0, -1}},
        {"past the lying capsule's end", {41.6f, 1, 0}, {0, 0, 1}, 20, "", 0, {}},
    };
    PhysicsWorld& w = PhysicsWorld::Get();
    // Both paths must give the same answers, so the same table and tolerances serve for each.
    for (const bool fastPath : {true, false}) {
        w.staticRayFastPath = fastPath;
        for (const ExactCase& c : cases) {
            const std::string what = std::string(c.name) + (fastPath ? " (index)" : " (general)");
            RaycastHit hit;
            const bool any = Physics::Raycast(c.origin, c.direction, hit, c.maxDistance);
            // A miss is turned into an empty name, so one comparison covers hit, miss and wrong
            // shape; hit.collider is read only after a hit.
            ASSERT_EQ(any ? hit.collider->gameObject()->name : std::string(), c.expected) << what;
            if (!any) continue;
            EXPECT_NEAR(hit.distance, c.distance, 1e-5f) << what;
            // For unit vectors this allows about a quarter of a degree between the normals. The
            // expected one is normalized because the table holds rounded values.
            EXPECT_GT(Vector3::Dot(hit.normal, c.normal.normalized()), 0.99999f) << what;
            // Built from the expected distance, not the reported one, so the hit point is checked
            // independently of hit.distance.
            const Vector3 point = c.origin + c.direction.normalized() * c.distance;
            EXPECT_LT(Vector3::Distance(hit.point, point), 2e-5f) << what;
        }
    }
    w.staticRayFastPath = true;
}

TEST_F(ExactRayTest, RaycastAllFindsEveryShapeInTheRowAtItsDistance) {
    std::vector<RaycastHit> hits = Physics::RaycastAll({-5, 1, 10}, {1, 0, 0}, 100);
    // Sorted here so that the test does not depend on the order in which RaycastAll returns its
    // hits.
    std::sort(hits.begin(), hits.end(),
              [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    // Distances from the start at x = -5. The turned box's centre is 15 away and its near face 0.5
    // / cos 45 = 0.7071 before that; the lying capsule's centre is 45 away and its end 3 / 2 = 1.5
    // before that, giving 43.5.
    const struct {
        const char* name;
        float distance;
    } expected[] = {{"wall", 4},
                    {"turned", 15 - 0.70710678f},
                    {"ball", 24.25f},
                    {"standing", 34.5f},
                    {"lying", 43.5f}};
    // Fatal on failure, since the loop indexes both lists by the same i.
    ASSERT_EQ(hits.size(), std::size(expected));
    for (size_t i = 0; i < hits.size(); ++i) {
        EXPECT_EQ(hits[i].collider->gameObject()->name, expected[i].name);
        EXPECT_NEAR(hits[i].distance, expected[i].distance, 1e-5f) << expected[i].name;
    }
}

}  // namespace
