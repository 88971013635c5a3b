// The ragdoll settles without exploding, and the sandbox scene loads and runs.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/scene_manager.h"
#include "engine/physics/sandbox_scene.h"
#include "physics_fixture.h"

namespace {

using namespace engine;

class RagdollTest : public physics_support::PhysicsTest {};

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

TEST_F(RagdollTest, DroppedRagdollSettlesOnTheFloorInOnePiece) {
    Box("floor", {0, -0.5f, 0}, {20, 1, 20});
    const float dropHeight = 4;
    std::vector<Rigidbody*> bones = BuildRagdoll({0, dropHeight, 0});
    ASSERT_EQ(bones.size(), 11u);
    Steps(150);  // 3 s
    Vector3 pelvis = bones[0]->transform()->position();
    for (Rigidbody* b : bones) {
        SCOPED_TRACE(b->gameObject()->name);
        Vector3 p = b->transform()->position();
        ASSERT_TRUE(Finite(p));
        EXPECT_LT(p.y, dropHeight - 1.5f);
        EXPECT_GT(p.y, -0.05f);                      // not through the floor
        EXPECT_LT((p - pelvis).magnitude(), 1.3f);   // joints held it together
        EXPECT_LT(b->velocity().magnitude(), 1.0f);  // and it came to rest
    }
}

TEST_F(RagdollTest, SandboxSceneLoadsAndRuns) {
    std::string error;
    ASSERT_TRUE(SceneManager::LoadSceneNow("sandbox", LoadSceneMode::Single, error)) << error;
    ASSERT_NE(GameObject::Find("Floor"), nullptr);
    GameObject* box = GameObject::Find("Box5");
    ASSERT_NE(box, nullptr);
    const float start = box->transform()->position().y;
    Steps(100);
    EXPECT_LT(box->transform()->position().y, start - 1);
    EXPECT_GT(box->transform()->position().y, 0);
}

}  // namespace
