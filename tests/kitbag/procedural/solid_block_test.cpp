// Building blocks: a SolidBlock's mesh, texture coordinates and collider follow its size and
// pivot; the block prefabs build a scene from content that loads, collides where it is drawn and
// renders.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/content.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/instantiate.h"
#include "engine/core/scene_manager.h"
#include "engine/core/screen.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/platform/platform.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_fields.h"
#include "engine/render/render_system.h"
#include "kitbag/procedural/solid_block.h"
#include "kitbag/support/kitbag_fixture.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using kitbag::SolidBlock;

testing::AssertionResult Near(const Vector3& a, const Vector3& b) {
    if ((a - b).magnitude() < 1e-4f) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs ("
                                       << b.x << ", " << b.y << ", " << b.z << ")";
}

class SolidBlockTest : public kitbag_test::KitbagTest {
protected:
    static SolidBlock* Block(SolidBlock::Shape shape, const Vector3& size, const Vector3& pivot,
                             float uvScale = 1) {
        GameObject* go = GameObject::Create("block");
        go->SetActive(false);  // fields first, then it wakes, as from a file
        auto* b = go->AddComponent<SolidBlock>();
        b->shape = shape;
        b->size = size;
        b->pivot = pivot;
        b->uvScale = uvScale;
        if (shape == SolidBlock::Shape::Box)
            go->AddComponent<engine::BoxCollider>();
        else
            go->AddComponent<engine::MeshCollider>();
        go->AddComponent<engine::MeshFilter>();
        go->AddComponent<engine::MeshRenderer>();
        go->SetActive(true);
        return b;
    }
    // Height of the first surface straight below (x, 50, z), or NaN.
    static float GroundAt(float x, float z) {
        engine::RaycastHit hit;
        if (!engine::Physics::Raycast({x, 50, z}, Vector3::down, hit)) return NAN;
        return hit.point.y;
    }
};

TEST_F(SolidBlockTest, MeshFacesOutwardWithTextureCoordinatesInMetres) {
    const Vector3 size{3, 2, 5};
    const Vector3 pivot{0, -0.5f, 0.5f};  // bottom of the back face
    for (auto shape : {SolidBlock::Shape::Box, SolidBlock::Shape::Ramp}) {
        SCOPED_TRACE(shape == SolidBlock::Shape::Box ? "Box" : "Ramp");
        engine::Engine::Reset();
        SolidBlock* b = Block(shape, size, pivot, 2);
        ASSERT_NE(b->mesh(), nullptr);
        const engine::Mesh& m = *b->mesh();
        EXPECT_EQ(b->GetComponent<engine::MeshFilter>()->sharedMesh, b->mesh());
        EXPECT_EQ(m.triangles.size(), shape == SolidBlock::Shape::Box ? 36u : 24u);
        EXPECT_TRUE(Near(b->Min(), Vector3(-1.5f, 0, -5)));
        EXPECT_TRUE(Near(b->Max(), Vector3(1.5f, 2, 0)));
        EXPECT_TRUE(Near(m.bounds().min(), b->Min()));
        EXPECT_TRUE(Near(m.bounds().max(), b->Max()));
        // A point inside both shapes (the ramp's slope runs through the box's middle).
        const Vector3 inside = b->Min() + Vector3::Scale(b->Max() - b->Min(), {0.5f, 0.25f, 0.75f});
        for (size_t t = 0; t < m.triangles.size(); t += 3) {
            const uint32_t i = m.triangles[t], j = m.triangles[t + 1], k = m.triangles[t + 2];
            const Vector3 a = m.vertices[i], c1 = m.vertices[j], c2 = m.vertices[k];
            const Vector3 n = m.normals[i];
            // Clockwise seen from outside, and outside is away from the inside.
            EXPECT_GT(Vector3::Dot(Vector3::Cross(c1 - a, c2 - a), n), 0) << t;
            EXPECT_GT(Vector3::Dot((a + c1 + c2) / 3 - inside, n), 0) << t;
            // Texture space is the face's own plane in metres, times the repeats per metre.
            for (auto [p, q] : {std::pair{i, j}, std::pair{j, k}, std::pair{i, k}})
                EXPECT_NEAR((m.uv[p] - m.uv[q]).magnitude(),
                            2 * (m.vertices[p] - m.vertices[q]).magnitude(), 1e-4f)
                    << t;
        }
    }
}

TEST_F(SolidBlockTest, TheColliderFollowsSizePivotAndRebuild) {
    SolidBlock* box = Block(SolidBlock::Shape::Box, {4, 1, 6}, {0, 0.5f, 0});
    auto* collider = box->GetComponent<engine::BoxCollider>();
    EXPECT_TRUE(Near(collider->size, Vector3(4, 1, 6)));
    EXPECT_TRUE(Near(collider->center, Vector3(0, -0.5f, 0)));
    EXPECT_NEAR(GroundAt(1.9f, 2.9f), 0, 1e-4f) << "a top pivot puts the surface at the origin";
    EXPECT_TRUE(std::isnan(GroundAt(2.1f, 0)));

    box->size = {8, 1, 6};
    box->Rebuild();
    EXPECT_NEAR(GroundAt(3.9f, 0), 0, 1e-4f);
    EXPECT_TRUE(Near(box->mesh()->bounds().size(), Vector3(8, 1, 6)));

    SolidBlock* ramp = Block(SolidBlock::Shape::Ramp, {2, 1.5f, 6}, {0, -0.5f, 0});
    ramp->transform()->SetPosition({10, 0, 0});
    engine::Physics::SyncTransforms();
    // The slope rises evenly along +z, from the bottom at the front to the top at the back.
    for (float f : {0.1f, 0.5f, 0.9f})
        EXPECT_NEAR(GroundAt(10.5f, -3 + 6 * f), 1.5f * f, 1e-3f) << f;
    engine::RaycastHit hit;
    ASSERT_TRUE(engine::Physics::Raycast({10, 0.5f, 10}, Vector3::back, hit));
    EXPECT_NEAR(hit.point.z, 3, 1e-4f) << "the back face stands upright";
}

TEST_F(SolidBlockTest, ACopyBuildsItsOwnMesh) {
    SolidBlock* original = Block(SolidBlock::Shape::Box, {2, 1, 2}, {});
    GameObject* copyGo = engine::Instantiate(original->gameObject());
    auto* copy = copyGo->GetComponent<SolidBlock>();
    ASSERT_NE(copy->mesh(), nullptr);
    EXPECT_NE(copy->mesh(), original->mesh());
    EXPECT_EQ(copyGo->GetComponent<engine::MeshFilter>()->sharedMesh, copy->mesh());
    copy->size = {6, 1, 2};
    copy->Rebuild();
    EXPECT_TRUE(Near(original->mesh()->bounds().size(), Vector3(2, 1, 2)));
    EXPECT_TRUE(Near(copy->mesh()->bounds().size(), Vector3(6, 1, 2)));
}

TEST_F(SolidBlockTest, TheBlocksSceneLoadsCollidesWhereItIsDrawnAndRenders) {
    std::vector<engine::ContentError> errors;
    ASSERT_TRUE(engine::Content::Initialize(errors));
    std::string error;
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("scenes/blocks.json",
                                                   engine::LoadSceneMode::Single, error))
        << error;
    engine::Engine::Step();

    // Every block's mesh and collider have the size its override gave.
    int blocks = 0, triangles = 0;
    for (GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects()) {
        auto* b = root->GetComponent<SolidBlock>();
        if (!b) continue;
        ++blocks;
        triangles += static_cast<int>(b->mesh()->triangles.size() / 3);
        EXPECT_TRUE(Near(b->mesh()->bounds().size(), b->size)) << root->name;
        if (auto* box = root->GetComponent<engine::BoxCollider>()) {
            EXPECT_TRUE(Near(box->size, b->size)) << root->name;
        }
    }
    EXPECT_EQ(blocks, 12);
    // Start floor top at 0, the ramp half-way up at its middle, the upper floor at 1.5.
    EXPECT_NEAR(GroundAt(0, 2), 0, 1e-3f);
    EXPECT_NEAR(GroundAt(-1.5f, 19), 0.75f, 1e-3f);
    EXPECT_NEAR(GroundAt(0, 26), 1.5f, 1e-3f);
    // Layer and material overrides reach the instance.
    GameObject* cover = GameObject::Find("Cover Wall");
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(cover->layer, engine::LayerMask::NameToLayer("GroundWithoutJumping"));
    EXPECT_EQ(engine::Materials::PathOf(
                  cover->GetComponent<engine::MeshRenderer>()->sharedMaterial().get()),
              "materials/ramp.json");

    if (!engine::Platform::OpenOffscreen(error)) {
        const char* noGl = std::getenv("HUSHRUN_NO_GL");
        if (noGl && std::string(noGl) == "1") GTEST_SKIP() << "HUSHRUN_NO_GL=1: " << error;
        FAIL() << "no GL context: " << error;
    }
    engine::Screen::SetResolution(54, 96);
    engine::Engine::Step();
    EXPECT_GE(engine::RenderSystem::triangles(), triangles);
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(engine::RenderSystem::ReadPixels(px, w, h));
    // The middle of the view is floor, not sky.
    const size_t mid = (static_cast<size_t>(h / 2) * w + w / 2) * 4;
    EXPECT_NE(px[mid + 2], 0xD9) << "sky blue in the middle of the view";
    engine::Platform::Close();
    engine::Screen::SetResolution(540, 960);
}

}  // namespace
