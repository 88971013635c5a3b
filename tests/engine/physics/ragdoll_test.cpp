// The ragdoll prefab settles without exploding, and the sandbox scene file loads and runs.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/content.h"
#include "engine/core/instantiate.h"
#include "engine/core/scene_manager.h"
#include "engine/physics/joints.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "physics_fixture.h"

namespace {

using namespace engine;

// Drops an eleven-body ragdoll twice, once instantiated from its prefab and once as part of the
// sandbox scene, and holds both to the same idea of settled. Bones collects the bodies in prefab
// order, and ExpectSettled relies on that order by taking the first as the pelvis. The scene
// resolver is installed after the engine is up and replaced by an empty one after it is down, so
// loading scenes by path works only in between.
class RagdollTest : public physics_support::PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        Content::InstallSceneResolver();
    }
    void TearDown() override {
        PhysicsTest::TearDown();
        SceneManager::SetSceneResolver({});
    }
    // The ragdoll's bodies, pelvis first (prefab order).
    static std::vector<Rigidbody*> Bones(GameObject* ragdoll) {
        return ragdoll->GetComponentsInChildren<Rigidbody>();
    }
};

// False for NaN as well as for either infinity, the values a solver that blows up tends to leave
// behind.
bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Every bone came down, stayed above the floor, stayed joined and came to rest.
void ExpectSettled(const std::vector<Rigidbody*>& bones, float dropHeight) {
    // The pelvis is the reference for the distance check below, so the list must not be empty.
    Vector3 pelvis = bones[0]->transform()->position();
    for (Rigidbody* b : bones) {
        SCOPED_TRACE(b->gameObject()->name);
        Vector3 p = b->transform()->position();
        ASSERT_TRUE(Finite(p));
        // The bound moves with the drop: from 4 a bone must end below 2.5, from 6 below 4.5.
        EXPECT_LT(p.y, dropHeight - 1.5f);
        // The floor's top is at y = 0; the 5 cm allow for a little sinking in at the contacts.
        EXPECT_GT(p.y, -0.05f);
        // A joint that came apart would let its bone drift out of this reach.
        EXPECT_LT((p - pelvis).magnitude(), 1.3f);
        EXPECT_LT(b->velocity().magnitude(), 1.0f);
    }
}

TEST_F(RagdollTest, DroppedRagdollPrefabSettlesOnTheFloorInOnePiece) {
    // Centred half a unit down and 1 high, which puts the top face at y = 0.
    Box("floor", {0, -0.5f, 0}, {20, 1, 20});
    GameObject* prefab = Assets::LoadPrefab("prefabs/ragdoll.json");
    ASSERT_NE(prefab, nullptr);
    const float dropHeight = 4;
    GameObject* ragdoll = Instantiate(prefab, {0, dropHeight, 0}, Quaternion::identity);
    std::vector<Rigidbody*> bones = Bones(ragdoll);
    // Must hold before bones[0] is read. Eleven bodies with ten joints leave just one, the pelvis,
    // without a joint of its own.
    ASSERT_EQ(bones.size(), 11u);
    EXPECT_EQ(bones[0]->gameObject()->name, "Pelvis");
    // Every bone but the pelvis hangs on another bone of this copy.
    EXPECT_EQ(ragdoll->GetComponentsInChildren<CharacterJoint>().size(), 10u);
    for (CharacterJoint* j : ragdoll->GetComponentsInChildren<CharacterJoint>()) {
        ASSERT_TRUE(j->connectedBody);
        // Instantiating has to redirect the reference to the copied bone. Left pointing into the
        // prefab, the joint would tie this ragdoll to the wrong object.
        EXPECT_TRUE(j->connectedBody->transform()->IsChildOf(ragdoll->transform()));
    }
    Steps(150);  // 3 s
    ExpectSettled(bones, dropHeight);
}

TEST_F(RagdollTest, SandboxSceneLoadsAndItsRagdollSettles) {
    std::vector<ContentError> errors;
    // Only expected, so that a failed check still lets the load below run and report its own
    // error.
    EXPECT_TRUE(Content::CheckFile("scenes/sandbox.json", errors)) << JoinErrors(errors);
    std::string error;
    ASSERT_TRUE(SceneManager::LoadSceneNow("scenes/sandbox.json", LoadSceneMode::Single, error))
        << error;
    ASSERT_NE(GameObject::Find("Floor"), nullptr);
    ASSERT_NE(Camera::main(), nullptr);
    GameObject* box = GameObject::Find("Box5");
    ASSERT_NE(box, nullptr);
    ASSERT_NE(box->GetComponent<MeshRenderer>(), nullptr);
    EXPECT_NE(box->GetComponent<MeshRenderer>()->sharedMaterial(), nullptr);
    const float start = box->transform()->position().y;
    GameObject* ragdoll = GameObject::Find("Ragdoll");
    ASSERT_NE(ragdoll, nullptr);
    std::vector<Rigidbody*> bones = Bones(ragdoll);
    ASSERT_EQ(bones.size(), 11u);
    // Read before any step runs, as the pelvis must still be at its starting height.
    const float dropHeight = bones[0]->transform()->position().y;
    EXPECT_FLOAT_EQ(dropHeight, 6);
    Steps(300);  // 6 s: from higher up, among other bodies
    // Falling by more than 1 shows that the scene's other bodies are simulated too; staying above
    // 0 shows that the box did not drop through the floor.
    EXPECT_LT(box->transform()->position().y, start - 1);
    EXPECT_GT(box->transform()->position().y, 0);
    ExpectSettled(bones, dropHeight);
}

}  // namespace
