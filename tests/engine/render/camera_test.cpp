// Camera conversions headless: known points, round trips and rays on a configured screen.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/quaternion.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/core/screen.h"
#include "support/engine_fixture.h"

using namespace engine;

namespace {

// Gives each test a camera on a 400 by 800 screen with a 90 degree field of view, which keeps the
// expected numbers simple: the aspect is 0.5, and half the view's height equals the depth. The
// camera stays at its starting pose unless a test moves it.
class CameraTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        // The base fixture goes first, since the game object below is created in the engine it
        // sets up.
        EngineTest::SetUp();
        Screen::SetResolution(400, 800);
        go = GameObject::Create("Camera");
        cam = go->AddComponent<Camera>();
        cam->fieldOfView = 90.0f;
    }
    void TearDown() override {
        // The resolution is static and would carry over into later tests, so it is put back here.
        Screen::SetResolution(540, 960);
        EngineTest::TearDown();
    }
    GameObject* go = nullptr;
    Camera* cam = nullptr;
};

void ExpectNear(const Vector3& a, const Vector3& b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST_F(CameraTest, WorldToViewportOfKnownPoints) {
    // fov 90: at depth d the view spans +-d vertically and +-d*aspect (0.5) horizontally.
    struct Case {
        // The viewport's z is the depth in front of the camera, not a 0 to 1 value. For the point
        // (-1, -2, 4) the half width is 2 and the half height 4, so both offsets are -0.5 of a
        // half view, which gives 0.5 - 0.25 = 0.25 on each axis.
        Vector3 world, viewport;
    };
    const Case cases[] = {
        {{0, 0, 4}, {0.5f, 0.5f, 4}},      // straight ahead
        {{0, 4, 4}, {0.5f, 1.0f, 4}},      // top edge
        {{2, 0, 4}, {1.0f, 0.5f, 4}},      // right edge (+x is right)
        {{-1, -2, 4}, {0.25f, 0.25f, 4}},  // lower left quarter
        {{0, 0, -3}, {0.5f, 0.5f, -3}},    // behind: negative depth
    };
    for (const Case& c : cases) ExpectNear(cam->WorldToViewportPoint(c.world), c.viewport);
    EXPECT_FLOAT_EQ(cam->aspect(), 0.5f);
}

TEST_F(CameraTest, ConversionsRoundTripUnderAnyPose) {
    go->transform()->SetPosition({3, 2, -7});
    go->transform()->SetRotation(Quaternion::Euler(20, -35, 10));
    const Vector3 points[] = {{0, 0, 0}, {5, -1, 3}, {-2, 4, 1}, {3.5f, 2.5f, -5}};
    for (const Vector3& p : points) {
        // The way back works only because z carries the depth; two screen coordinates alone would
        // describe a line, not a point.
        ExpectNear(cam->ViewportToWorldPoint(cam->WorldToViewportPoint(p)), p);
        ExpectNear(cam->ScreenToWorldPoint(cam->WorldToScreenPoint(p)), p);
    }
    // Screen is pixels of the viewport.
    Vector3 v = cam->WorldToViewportPoint(points[1]);
    // Only x and y are scaled by the resolution, while the depth passes through unchanged.
    ExpectNear(cam->WorldToScreenPoint(points[1]), {v.x * 400, v.y * 800, v.z});
}

TEST_F(CameraTest, ScreenPointToRayPassesThroughThePoint) {
    go->transform()->SetPosition({1, 5, -4});
    go->transform()->LookAt(Vector3(0, 0, 3));
    Vector3 target{2, 0.5f, 6};
    Ray ray = cam->ScreenPointToRay(cam->WorldToScreenPoint(target));
    EXPECT_NEAR(ray.direction.magnitude(), 1.0f, 1e-5f);
    // With a direction of length one, this product is the distance along the ray to the spot
    // nearest the target. GetPoint at that distance equals the target only if the ray really
    // passes through it.
    float along = Vector3::Dot(target - ray.origin, ray.direction);
    ExpectNear(ray.GetPoint(along), target, 2e-3f);
    // The origin sits on the near plane.
    EXPECT_NEAR(cam->WorldToViewportPoint(ray.origin).z, cam->nearClipPlane, 1e-4f);
}

TEST_F(CameraTest, MainIsTheEnabledTaggedCamera) {
    // The fixture's camera is enabled but has no tag yet, so it does not count as the main one.
    EXPECT_EQ(Camera::main(), nullptr);
    go->tag = "MainCamera";
    EXPECT_EQ(Camera::main(), cam);
    cam->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
    // The first camera keeps its tag but stays disabled, so the search has to pass it over and
    // find this one.
    GameObject* other = GameObject::Create("Other");
    other->tag = "MainCamera";
    Camera* second = other->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), second);
    // Deactivating the object is enough, although the component on it was never disabled itself.
    other->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, ProjectionMatchesTheConversions) {
    // The GL matrices must put a point where WorldToViewportPoint says it is.
    go->transform()->SetPosition({-2, 1, -6});
    go->transform()->SetRotation(Quaternion::Euler(10, 25, 0));
    // Read from right to left: the point goes from world to camera space first and is projected
    // after that.
    Matrix4x4 vp = cam->projectionMatrix() * cam->worldToCameraMatrix();
    for (const Vector3& p : {Vector3(0, 0, 0), Vector3(1, 2, 3), Vector3(-3, 0.5f, 2)}) {
        Vector3 ndc = vp.MultiplyPoint(p);
        Vector3 v = cam->WorldToViewportPoint(p);
        // The projected coordinates run from -1 to 1 and the viewport from 0 to 1, so -1 becomes
        // 0, 0 becomes 0.5 and 1 stays 1. Depth is left out, as the two sides measure it
        // differently.
        EXPECT_NEAR(ndc.x * 0.5f + 0.5f, v.x, 1e-4f);
        EXPECT_NEAR(ndc.y * 0.5f + 0.5f, v.y, 1e-4f);
    }
}

}  // namespace
