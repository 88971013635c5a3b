// The general camera mover: timed linear transfers (also of zero length), following the target,
// the jump to the end of a transfer, and the field of view stepped by its integer variable.
#include "game/player/camera_controller.h"

#include <gtest/gtest.h>

#include <cmath>

#include "controls_fixture.h"
#include "engine/core/quaternion.h"
#include "engine/core/transform.h"

namespace {

using namespace controls_test;
using engine::Quaternion;
using engine::Vector3;
using game::CameraController;
using Mode = CameraController::TransferMode;

// Drives a camera mover by hand-stepped frames and checks where it ends up. SetUp places a target
// and a mover, links them and then calls Awake, so every test starts from the same offset. The
// tests then start a transfer or move the target, and either run frames to see the motion or call
// FinishTransfer to jump to its end.
class CameraControllerTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        targetObject = engine::GameObject::Create("Target");
        targetObject->transform()->SetPosition({1, 0, 1});
        engine::GameObject* go = engine::GameObject::Create("Mover");
        // Relative to the target at (1, 0, 1) this is an offset of (0, 5, -6), which the follow
        // test counts on.
        go->transform()->SetPosition({1, 5, -5});
        mover = go->AddComponent<CameraController>();
        mover->target = targetObject->transform();
        mover->Awake();  // takes its starting offset from the target just linked
    }
    Vector3 Pos() const { return mover->transform()->position(); }
    static void ExpectNear(Vector3 got, Vector3 want, float tolerance = 1e-3f) {
        EXPECT_NEAR(got.x, want.x, tolerance);
        EXPECT_NEAR(got.y, want.y, tolerance);
        EXPECT_NEAR(got.z, want.z, tolerance);
    }

    engine::GameObject* targetObject = nullptr;
    CameraController* mover = nullptr;
};

TEST_F(CameraControllerTest, GoToMovesAndTurnsLinearlyInTheGivenTime) {
    const Quaternion turned = Quaternion::Euler(0, 90, 0);
    mover->GoTo({7, 5, -5}, turned, 1);
    // Half of the one-second transfer: x is midway from 1 to 7, and the turn is at 45 of 90
    // degrees.
    Frames(30);
    ExpectNear(Pos(), {4, 5, -5}, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(mover->transform()->rotation(), turned), 45, 0.1f);
    // 61 frames in all, one more than the second needs, so rounding in the summed frame times
    // can't leave the transfer just short.
    Frames(31);
    ExpectNear(Pos(), {7, 5, -5}, 1e-5f);
    EXPECT_LT(Quaternion::Angle(mover->transform()->rotation(), turned), 0.01f);
}

TEST_F(CameraControllerTest, AZeroLengthTransferLandsAtOnce) {
    mover->GoTo({7, 5, -5}, Quaternion::Euler(10, 0, 0), 0);
    // Zero elapsed time over zero length would be 0 / 0 if divided plainly, hence the finite check
    // below.
    engine::Engine::Step(0);  // even a frame without time
    ExpectNear(Pos(), {7, 5, -5}, 1e-6f);
    EXPECT_TRUE(std::isfinite(mover->transform()->rotation().w));
    EXPECT_LT(Quaternion::Angle(mover->transform()->rotation(), Quaternion::Euler(10, 0, 0)),
              0.01f);
}

TEST_F(CameraControllerTest, FollowKeepsTheOffsetTakenAtCreationOrAtTheCall) {
    // No Follow call yet: the mover follows from the start, to (3, 0, 4) + (0, 5, -6) = (3, 5,
    // -2).
    targetObject->transform()->SetPosition({3, 0, 4});
    Frames(120);
    ExpectNear(Pos(), {3, 5, -2}, 1e-2f);
    mover->transform()->SetPosition({3, 2, 0});
    // Has to come between the two moves: it takes the new offset (0, 2, -4), so the target at (5,
    // 0, 4) puts the mover at (5, 2, 0).
    mover->Follow();
    targetObject->transform()->SetPosition({5, 0, 4});
    mover->FinishTransfer();
    ExpectNear(Pos(), {5, 2, 0}, 1e-5f);
    // Follow rotation: it looks at the target.
    const Vector3 look = mover->transform()->forward();
    ExpectNear(look, Vector3(0, -2, 4).normalized(), 1e-3f);
    mover->GoToDefault2(0.5f);
    EXPECT_EQ(mover->posMode, Mode::Linear);
    mover->FinishTransfer();
    // Still the offset taken by Follow; the one from creation would give (5, 5, -2).
    ExpectNear(Pos(), {5, 2, 0}, 1e-5f);
    EXPECT_LT(Quaternion::Angle(mover->transform()->rotation(), mover->rotDefault), 0.01f);
}

TEST_F(CameraControllerTest, FinishTransferWithoutModesChangesNothing) {
    mover->posMode = Mode::None;
    mover->rotMode = Mode::None;
    mover->transform()->SetRotation(Quaternion::Euler(5, 6, 7));
    const Quaternion before = mover->transform()->rotation();
    mover->FinishTransfer();
    Frames(10);
    // Zero tolerance: the position must be exactly the one set in SetUp.
    ExpectNear(Pos(), {1, 5, -5}, 0);
    EXPECT_EQ(mover->transform()->rotation(), before);

    mover->GoToDefault(0.25f);
    // Unlike GoToDefault2, which moves the position linearly, this one goes back to following.
    EXPECT_EQ(mover->posMode, Mode::Follow);
    // The quarter second takes 15 frames; the rest is margin.
    Frames(20);
    EXPECT_LT(Quaternion::Angle(mover->transform()->rotation(), Quaternion::identity), 0.01f);
}

TEST_F(CameraControllerTest, TheFieldOfViewWidensByItsIntegerStep) {
    engine::Camera* cam = engine::Camera::main();
    ASSERT_NE(cam, nullptr);
    mover->tarFovParam.constantValue = 1;
    // Few enough frames to catch the view still widening, which shows that it doesn't jump.
    Frames(5);
    EXPECT_GT(cam->fieldOfView, 60.0f);
    EXPECT_LT(cam->fieldOfView, 80.0f);
    Frames(120);
    EXPECT_NEAR(cam->fieldOfView, 80.0f, 0.01f);
    mover->tarFovParam.constantValue = -1;
    Frames(120);
    // Steps of 1 and -1 settle at 80 and 40, 20 degrees either side of 60.
    EXPECT_NEAR(cam->fieldOfView, 40.0f, 0.01f);
}

}  // namespace
