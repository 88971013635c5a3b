// FieldOfView on real walls: the regular fan, the point pairs at wall ends, the distance
// threshold, the one-ray cone and the yaw convention.
#include "game/enemies/field_of_view.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "support/engine_fixture.h"

namespace {

using namespace engine;
using game::FieldOfView;

constexpr int WALLS = 8;

class FieldOfViewTest : public testing_support::EngineTest {
protected:
    // A cone at `position` looking along `yaw`: 90 degrees, radius 10, 0.5 rays per degree,
    // 4 bisection steps, threshold 0.5.
    FieldOfView* MakeCone(const Vector3& position, float yaw, float resolution = 0.5f) {
        GameObject* go = GameObject::Create("cone");
        go->transform()->SetPosition(position);
        go->transform()->SetEulerAngles({0, yaw, 0});
        auto* filter = go->AddComponent<MeshFilter>();
        go->AddComponent<MeshRenderer>();
        auto* fov = go->AddComponent<FieldOfView>();
        fov->viewRadius = 10;
        fov->viewAngle = 90;
        fov->obstacleMask = 1 << WALLS;
        fov->meshResolution = resolution;
        fov->edgeResolveIterations = 4;
        fov->edgeDstThreshold = 0.5f;
        fov->viewMeshFilter = filter;
        fov->Init();
        return fov;
    }
    static void Wall(const Vector3& center, const Vector3& size, int layer = WALLS) {
        GameObject* go = GameObject::Create("wall");
        go->layer = layer;
        go->transform()->SetPosition(center);
        go->AddComponent<BoxCollider>()->size = size;
    }
    // Yaw of a mesh vertex around the cone's origin, in the cone's own frame.
    static float LocalYaw(const Vector3& v) { return std::atan2(v.x, v.z) * 57.29578f; }
};

TEST_F(FieldOfViewTest, WithNothingInRangeTheFanIsRegular) {
    // Walls out of reach or off the mask change nothing.
    Wall({0, 0.5f, 30}, {40, 2, 0.4f});
    Wall({0, 0.5f, 4}, {40, 2, 0.4f}, 0);
    FieldOfView* fov = MakeCone({3, 0.5f, -2}, 30);
    Engine::Step();
    EXPECT_EQ(FieldOfView::raysAmount, 46);
    const Mesh& mesh = *fov->viewMesh;
    EXPECT_EQ(mesh.name, "View Mesh");
    EXPECT_EQ(fov->viewMeshFilter.Get()->sharedMesh, fov->viewMesh);
    ASSERT_EQ(mesh.vertices.size(), 47u);
    ASSERT_EQ(mesh.uv.size(), 47u);
    ASSERT_EQ(mesh.triangles.size(), 3u * 45u);
    EXPECT_EQ(mesh.vertices[0], Vector3::zero);
    EXPECT_EQ(mesh.uv[0], Vector2(0, 0));
    for (size_t k = 1; k < mesh.vertices.size(); ++k) {
        const Vector3& v = mesh.vertices[k];
        EXPECT_NEAR(v.magnitude(), 10, 1e-4f) << k;
        EXPECT_NEAR(v.y, 0, 1e-5f) << k;
        EXPECT_NEAR(LocalYaw(v), -45 + 2.0f * static_cast<float>(k - 1), 1e-3f) << k;
        EXPECT_NEAR(mesh.uv[k].x, 1, 1e-6f) << k;
        EXPECT_NEAR(mesh.uv[k].y, 1, 1e-6f) << k;
    }
    for (size_t t = 0; t < 45; ++t) {
        EXPECT_EQ(mesh.triangles[3 * t], 0u);
        EXPECT_EQ(mesh.triangles[3 * t + 1], t + 1);
        EXPECT_EQ(mesh.triangles[3 * t + 2], t + 2);
    }
    // Sweep order turns clockwise seen from above, so the fan faces up.
    ASSERT_EQ(mesh.normals.size(), 47u);
    EXPECT_NEAR(mesh.normals[1].y, 1, 1e-5f);
}

TEST_F(FieldOfViewTest, AWallAcrossTheConeAddsAPointPairAtEachEnd) {
    // Its face is 5 ahead, its ends 2 to either side: corners at +-21.8 degrees.
    Wall({0, 1, 5.2f}, {4, 2, 0.4f});
    FieldOfView* fov = MakeCone({0, 0.5f, 0}, 0);
    Engine::Step();
    EXPECT_EQ(FieldOfView::raysAmount, 46 + 2 * 4);
    const Mesh& mesh = *fov->viewMesh;
    ASSERT_EQ(mesh.vertices.size(), 1u + 46u + 2u * 2u);
    const float corner = std::atan2(2.0f, 5.0f) * 57.29578f;
    const float accuracy = 2.0f / 16.0f;
    int pairs = 0;
    for (size_t k = 1; k + 1 < mesh.vertices.size(); ++k) {
        const bool openA = mesh.uv[k].x > 0.99f, openB = mesh.uv[k + 1].x > 0.99f;
        if (openA == openB) continue;
        // Neighbours where the view passes the wall's end: within the bisection's accuracy of
        // each other and of the corner (Bullet rounds it by a few centimetres), one on the open
        // floor, one on the wall's face.
        ++pairs;
        const float a = LocalYaw(mesh.vertices[k]), b = LocalYaw(mesh.vertices[k + 1]);
        EXPECT_LE(b - a, accuracy + 1e-3f);
        EXPECT_NEAR(std::fabs(a + b) / 2, corner, accuracy + 0.2f);
        const Vector2 wall = openA ? mesh.uv[k + 1] : mesh.uv[k];
        EXPECT_NEAR(wall.x, 5.39f / 10, 0.01f);
        EXPECT_NEAR(wall.y, wall.x, 1e-6f);
    }
    EXPECT_EQ(pairs, 2);
    // The rays that struck the wall stop at its face.
    for (size_t k = 1; k < mesh.vertices.size(); ++k)
        if (std::fabs(LocalYaw(mesh.vertices[k])) < corner - 0.5f) {
            EXPECT_NEAR(mesh.vertices[k].z, 5, 1e-3f) << k;
        }
}

TEST_F(FieldOfViewTest, NearEqualHitsStartNoEdgeSearch) {
    // A long wall across the whole cone: neighbouring hits differ by at most 0.22.
    Wall({0, 1, 5.2f}, {40, 2, 0.4f});
    FieldOfView* fov = MakeCone({0, 0.5f, 0}, 0);
    Engine::Step();
    EXPECT_EQ(FieldOfView::raysAmount, 46);
    EXPECT_EQ(fov->viewMesh->vertices.size(), 47u);
    // With a finer threshold the same neighbours count as different surfaces.
    fov->edgeDstThreshold = 0.1f;
    Engine::Step();
    EXPECT_GT(FieldOfView::raysAmount, 46);
}

TEST_F(FieldOfViewTest, AConeWhoseRayCountRoundsToZeroCastsOneRayAlongItsMiddle) {
    Wall({0, 1, 5.2f}, {1, 2, 0.4f});
    for (float resolution : {0.0f, 0.005f, -1.0f}) {
        FieldOfView* fov = MakeCone({0, 0.5f, 0}, 0, resolution);
        Engine::Step();
        EXPECT_EQ(FieldOfView::raysAmount, 1) << resolution;
        const Mesh& mesh = *fov->viewMesh;
        ASSERT_EQ(mesh.vertices.size(), 2u) << resolution;
        EXPECT_NEAR(mesh.vertices[1].z, 5, 1e-3f) << resolution;
        EXPECT_NEAR(mesh.uv[1].x, 0.5f, 1e-3f) << resolution;
        EXPECT_TRUE(mesh.triangles.empty()) << resolution;
        DestroyImmediate(fov->gameObject());
    }
}

TEST_F(FieldOfViewTest, UninitialisedConesDrawNothing) {
    FieldOfView* fov = MakeCone({0, 0.5f, 0}, 0);
    fov->initted = false;
    FieldOfView::raysAmount = -1;
    Engine::Step();
    EXPECT_EQ(FieldOfView::raysAmount, -1);
    EXPECT_TRUE(fov->viewMesh->vertices.empty());
}

TEST_F(FieldOfViewTest, DirFromAngleTurnsFromPlusZTowardsPlusX) {
    FieldOfView* fov = MakeCone({0, 0, 0}, 90);
    struct Case {
        float angle;
        bool global;
        Vector3 expected;
    } cases[] = {
        {0, true, {0, 0, 1}},  {90, true, {1, 0, 0}},   {-90, true, {-1, 0, 0}},
        {0, false, {1, 0, 0}}, {90, false, {0, 0, -1}}, {180, true, {0, 0, -1}},
    };
    for (const Case& c : cases) {
        const Vector3 d = fov->DirFromAngle(c.angle, c.global);
        EXPECT_NEAR(d.x, c.expected.x, 1e-5f) << c.angle << " " << c.global;
        EXPECT_NEAR(d.y, 0, 0) << c.angle;
        EXPECT_NEAR(d.z, c.expected.z, 1e-5f) << c.angle << " " << c.global;
    }
}

}  // namespace
