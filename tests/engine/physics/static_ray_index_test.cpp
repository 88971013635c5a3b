// The static colliders' fast ray path against the general query (Bullet's broadphase with the
// exact primitive tests, Bullet's own for meshes): the same collider, distance and normal on a
// table of awkward rays, on a random sweep, and while colliders move, change layer, switch off and
// go away; bodies still answered through Bullet.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "engine/core/transform.h"
#include "engine/physics/internal/physics_world_internal.h"
#include "physics_fixture.h"

namespace {

using namespace engine;

class StaticRayIndexTest : public physics_support::PhysicsTest {
protected:
    // Casts through both paths and checks that they agree; returns the fast path's answer.
    static bool Agree(const Vector3& origin, const Vector3& dir, RaycastHit& fast,
                      float maxDistance = Physics::kInfinity,
                      int mask = LayerMask::kDefaultRaycastLayers, const std::string& what = "") {
        PhysicsWorld& w = PhysicsWorld::Get();
        w.staticRayFastPath = false;
        RaycastHit general;
        const bool g = Physics::Raycast(origin, dir, general, maxDistance, mask);
        w.staticRayFastPath = true;
        const bool f = Physics::Raycast(origin, dir, fast, maxDistance, mask);
        EXPECT_EQ(g, f) << what;
        if (!g || !f) return f;
        EXPECT_EQ(general.collider, fast.collider) << what;
        EXPECT_NEAR(general.distance, fast.distance, 1e-4f) << what;
        EXPECT_GT(Vector3::Dot(general.normal, fast.normal), 0.9999f)
            << what << ": normals (" << general.normal.x << ", " << general.normal.y << ", "
            << general.normal.z << ") and (" << fast.normal.x << ", " << fast.normal.y << ", "
            << fast.normal.z << ")";
        return f;
    }
};

struct RayCase {
    const char* name;
    Vector3 origin;
    Vector3 direction;
    float maxDistance;
    const char* expected;  // the collider both paths must hit, "" for none
};

TEST_F(StaticRayIndexTest, AgreesWithBulletOnEdgesGrazesAndInsideStarts) {
    // A wall 2 long, 2 high and 0.4 thick, a sphere, a capsule lying along x, a turned box behind
    // the wall and a one-sided quad.
    Box("wall", {0, 1, 5}, {2, 2, 0.4f});
    Sphere("ball", {6, 1, 5}, 0.75f);
    GameObject* capGo = GameObject::Create("capsule");
    capGo->transform()->SetPosition({-6, 1, 5});
    auto* cap = capGo->AddComponent<CapsuleCollider>();
    cap->radius = 0.5f;
    cap->height = 3;
    cap->direction = 0;
    BoxCollider* turned = Box("turned", {0, 1, 12}, {1, 2, 1});
    turned->transform()->SetRotation(Quaternion::Euler(0, 30, 0));
    GameObject* quadGo = GameObject::Create("quad");
    quadGo->transform()->SetPosition({0, 1, -6});
    quadGo->AddComponent<MeshCollider>()->SetMesh({{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}},
                                                  {0, 1, 2, 0, 2, 3});
    Physics::SyncTransforms();
    // Exact answers: a ray that enters a shape hits it, however shallow; one that stays outside
    // or only touches it does not.
    const RayCase cases[] = {
        {"face head-on", {0, 1, 0}, {0, 0, 1}, 20, "wall"},
        {"face at 60 degrees", {-3, 1, 0}, {0.5f, 0, 0.866f}, 20, "wall"},
        {"parallel to the face, 0.5 mm out", {-5, 1, 4.7995f}, {1, 0, 0}, 20, "ball"},
        {"closing on the face at a grazing angle", {-5, 1, 4.79f}, {1, 0, 0.002f}, 20, "wall"},
        {"parallel to the face, 5 mm out", {-5, 1, 4.795f}, {1, 0, 0}, 20, "ball"},
        {"just past the vertical edge", {1.02f, 1, 0}, {0, 0, 1}, 20, ""},
        {"just inside the vertical edge", {0.99f, 1, 0}, {0, 0, 1}, 20, "wall"},
        {"into the corner", {1.5f, 2.5f, 4}, {-0.4f, -1, 0.6f}, 20, "wall"},
        {"shallow across the corner", {-4, 1, 4.6f}, {1, 0, 0.05f}, 20, "wall"},
        {"skimming over the top", {0, 2.0005f, 0}, {0, 0, 1}, 20, ""},
        {"over the top clearly", {0, 2.05f, 0}, {0, 0, 1}, 20, ""},
        {"from inside the wall", {0, 1, 5}, {0, 0, 1}, 20, "turned"},
        {"from inside, out at the quad's back", {0, 1, 5.1f}, {0, 0, -1}, 20, ""},
        {"from the wall's surface inwards", {0, 1, 4.8f}, {0, 0, 1}, 20, "turned"},
        {"short of the wall", {0, 1, 0}, {0, 0, 1}, 4.7f, ""},
        {"sphere off-centre", {5.5f, 1.3f, 0}, {0, 0, 1}, 20, "ball"},
        {"sphere tangent", {6.75f, 1, 0}, {0, 0, 1}, 20, ""},
        {"capsule end cap", {-10, 1.2f, 5.1f}, {1, 0, 0}, 20, "capsule"},
        {"capsule side", {-6.8f, 1, 0}, {0, 0, 1}, 20, "capsule"},
        {"turned box corner", {0.2f, 1, 8}, {0.05f, 0, 1}, 20, "turned"},
        {"quad from its front", {0, 1, -10}, {0, 0, 1}, 20, "quad"},
        {"quad from behind", {0.3f, 1.2f, -3}, {0, 0, -1}, 20, ""},
        {"quad along its edge", {1.0f, 1, -10}, {0, 0, 1}, 20, ""},
    };
    for (const RayCase& c : cases) {
        RaycastHit hit;
        const bool any = Agree(c.origin, c.direction, hit, c.maxDistance,
                               LayerMask::kDefaultRaycastLayers, c.name);
        EXPECT_EQ(any ? hit.collider->gameObject()->name : std::string(), c.expected) << c.name;
    }
}

TEST_F(StaticRayIndexTest, TriggersFollowTheSettingAndMasksSelectLayers) {
    BoxCollider* trigger = Box("trigger", {0, 0, 3});
    trigger->isTrigger = true;
    BoxCollider* wall = Box("wall", {0, 0, 6});
    wall->gameObject()->layer = 8;
    Physics::SyncTransforms();
    RaycastHit hit;
    ASSERT_TRUE(Agree({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, trigger);
    Physics::SetQueriesHitTriggers(false);
    ASSERT_TRUE(Agree({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, wall);
    EXPECT_FALSE(Agree({0, 0, 0}, {0, 0, 1}, hit, 20, 1 << 0));
    Physics::SetQueriesHitTriggers(true);
    ASSERT_TRUE(Agree({0, 0, 0}, {0, 0, 1}, hit, 20, 1 << 8));
    EXPECT_EQ(hit.collider, wall);
    EXPECT_FALSE(Agree({0, 0, 0}, {0, 0, 1}, hit, 20, 0));
    EXPECT_FALSE(Agree({0, 0, 0}, {0, 0, 1}, hit, 20, 1 << 2));
}

TEST_F(StaticRayIndexTest, StaysInStepAsStaticCollidersChange) {
    BoxCollider* near = Box("near", {0, 0, 3});
    BoxCollider* far = Box("far", {0, 0, 8});
    Physics::SyncTransforms();
    RaycastHit hit;
    auto first = [&]() -> std::string {
        return Agree({0, 0, 0}, {0, 0, 1}, hit, 20) ? hit.collider->gameObject()->name : "";
    };
    EXPECT_EQ(first(), "near");
    // Moved in code: seen after the sync, like every query.
    near->transform()->SetPosition({5, 0, 3});
    EXPECT_EQ(first(), "near");
    Physics::SyncTransforms();
    EXPECT_EQ(first(), "far");
    near->transform()->SetPosition({0, 0, 10});
    Physics::SyncTransforms();
    EXPECT_EQ(first(), "far");
    EXPECT_NEAR(hit.distance, 7.5f, 1e-4f);
    // Layer changes are read as the ray is cast.
    far->gameObject()->layer = 2;
    EXPECT_EQ(first(), "near");
    far->gameObject()->layer = 0;
    far->SetEnabled(false);
    EXPECT_EQ(first(), "near");
    far->SetEnabled(true);
    EXPECT_EQ(first(), "far");
    far->size = {1, 1, 5};  // a shape change rebuilds the collider in the world
    Physics::SyncTransforms();
    EXPECT_EQ(first(), "far");
    EXPECT_NEAR(hit.distance, 5.5f, 1e-4f);
    far->gameObject()->SetActive(false);
    EXPECT_EQ(first(), "near");
    far->gameObject()->SetActive(true);
    DestroyImmediate(far->gameObject());
    EXPECT_EQ(first(), "near");
    Box("new", {0, 0, 1});  // added: seen at once
    EXPECT_EQ(first(), "new");
}

TEST_F(StaticRayIndexTest, BodiesStillGoThroughBullet) {
    Box("wall", {0, 0, 10});
    BoxCollider* crate = Box("crate", {0, 0, 5});
    crate->gameObject()->layer = 9;
    auto* rb = crate->gameObject()->AddComponent<Rigidbody>();
    rb->useGravity = false;
    Physics::SyncTransforms();
    RaycastHit hit;
    ASSERT_TRUE(Agree({0, 0, 0}, {0, 0, 1}, hit, 20));
    EXPECT_EQ(hit.collider, crate);
    EXPECT_EQ(hit.rigidbody, rb);
    ASSERT_TRUE(Agree({0, 0, 0}, {0, 0, 1}, hit, 20, 1 << 0));
    EXPECT_EQ(hit.collider->gameObject()->name, "wall");
    // A wall nearer than the body wins; the body behind it is not reported.
    Box("front", {0, 0, 2});
    ASSERT_TRUE(Agree({0, 0, 0}, {0, 0, 1}, hit, 20));
    EXPECT_EQ(hit.collider->gameObject()->name, "front");
    // Once the body is gone its collider is static again, and in the index.
    DestroyImmediate(rb);
    ASSERT_TRUE(Agree({0, 0, 3}, {0, 0, 1}, hit, 20, 1 << 9));
    EXPECT_EQ(hit.collider, crate);
    EXPECT_EQ(hit.rigidbody, nullptr);
}

TEST_F(StaticRayIndexTest, RandomSweepAgreesEverywhere) {
    std::mt19937 rng(15);
    std::uniform_real_distribution<float> u(-1, 1);
    for (int i = 0; i < 120; ++i) {
        const Vector3 pos{u(rng) * 12, u(rng) * 3, u(rng) * 12};
        GameObject* go = GameObject::Create("shape" + std::to_string(i));
        go->transform()->SetPosition(pos);
        go->transform()->SetRotation(Quaternion::Euler(u(rng) * 180, u(rng) * 180, u(rng) * 180));
        go->transform()->SetLocalScale({1 + 0.5f * u(rng), 1 + 0.5f * u(rng), 1 + 0.5f * u(rng)});
        switch (i % 4) {
            case 0:
                go->AddComponent<BoxCollider>()->size = {2, 0.4f + u(rng) * 0.2f, 1};
                break;
            case 1:
                go->AddComponent<SphereCollider>()->radius = 0.6f + 0.3f * u(rng);
                break;
            case 2: {
                auto* c = go->AddComponent<CapsuleCollider>();
                c->radius = 0.4f;
                c->height = 2.5f;
                c->direction = i % 3;
                break;
            }
            default:
                go->AddComponent<MeshCollider>()->SetMesh(
                    {{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}}, {0, 1, 2, 0, 2, 3});
        }
        go->layer = i % 3;
    }
    Physics::SyncTransforms();
    int hits = 0;
    // Rays aimed close past the shapes, so edges, corners and shallow hits come up often.
    for (int i = 0; i < 3000; ++i) {
        const Vector3 target =
            GameObject::Find("shape" + std::to_string(i % 120))->transform()->position() +
            Vector3{u(rng), u(rng), u(rng)} * 1.2f;
        const Vector3 origin = target - Vector3{u(rng), u(rng) * 0.2f, u(rng)}.normalized() * 8;
        RaycastHit hit;
        hits += Agree(origin, target - origin, hit, 12, LayerMask::kDefaultRaycastLayers,
                      "aimed ray " + std::to_string(i));
        if (HasFailure()) break;
    }
    for (int i = 0; i < 4000; ++i) {
        const Vector3 origin{u(rng) * 15, u(rng) * 4, u(rng) * 15};
        const Vector3 dir{u(rng), u(rng) * 0.3f, u(rng)};
        const int mask = i % 5 == 0 ? (1 << 1) : LayerMask::kDefaultRaycastLayers;
        RaycastHit hit;
        hits += Agree(origin, dir, hit, 10 + (i % 20), mask, "ray " + std::to_string(i));
        if (HasFailure()) break;
    }
    EXPECT_GT(hits, 1500);  // the sweep must actually exercise hits
}

}  // namespace
