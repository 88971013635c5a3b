// The level camera on a small real level: the follow settles at target + shift, the lean runs
// ahead toward -z and sideways but never toward +z and freezes below half speed, the cover view
// drops, tilts and shifts toward the open side, and after a death the camera follows the ragdoll.
#include "game/player/camera_controller2.h"

#include <gtest/gtest.h>

#include "camera_scene.h"

namespace {

using namespace camera_test;
using game::Character;

class CameraController2Test : public CameraScene {};

void ExpectNear(Vector3 got, Vector3 want, float tolerance) {
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.z, want.z, tolerance);
}

TEST_F(CameraController2Test, SettlesAtTheTargetPlusTheStartingShift) {
    engine::Engine::Step();
    const Vector3 shift = RIG_START - Vector3(0, 0.05f, 0);
    ExpectNear(rig->shift, shift, 1e-4f);
    EXPECT_NEAR(rig->ang0, PITCH, 1e-3f);

    // Run along +z for a second, stop, and let the spring settle.
    Steer({0, 1}, 1);
    Seconds(1);
    EXPECT_GT(character->transform()->position().z, 4.0f);
    EXPECT_FLOAT_EQ(rig->kineticShift.z, 0.0f);  // no lean toward +z
    Steer({0, 1}, 0);
    Seconds(2);
    ExpectNear(CameraOffset(), shift, 0.02f);
}

TEST_F(CameraController2Test, LeansAheadTowardMinusZAndSidewaysButNotTowardPlusZ) {
    struct Case {
        engine::Vector2 stick;
        Vector3 lean;
    } cases[] = {
        {{0, -1}, {0, 0, -2.6f}},  // 1.3 x maxShift back along -z
        {{1, 0}, {2, 0, 0}},
        {{0, 1}, {0, 0, 0}},
        {{-0.6f, 0.8f}, {-1.2f, 0, 0}},  // the +z part is dropped
    };
    engine::Engine::Step();  // the character's start zeroes the speed factor
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stick " << c.stick.x << ", " << c.stick.y);
        rig->kineticShift = Vector3::zero;
        Steer(c.stick, 1);
        Seconds(1.5f);
        ExpectNear(rig->tarShift, c.lean, 1e-3f);
        ExpectNear(rig->kineticShift, c.lean, 0.01f);
    }
    // Running back along -z the view leads ahead of the runner: the camera sits closer behind
    // than its shift even though the spring trails a moving target.
    Steer({0, -1}, 1);
    Seconds(1.5f);
    EXPECT_LT(CameraOffset().z, rig->shift.z - 1.0f);
}

TEST_F(CameraController2Test, BelowHalfSpeedTheLeanKeepsItsValue) {
    engine::Engine::Step();
    Steer({1, 0}, 1);
    Seconds(0.1f);
    const float partial = rig->kineticShift.x;
    ASSERT_GT(partial, 0.2f);
    ASSERT_LT(partial, 1.9f);
    Steer({-1, 0}, 0.4f);
    Seconds(1);
    EXPECT_FLOAT_EQ(rig->kineticShift.x, partial);
    EXPECT_NEAR(rig->tarShift.x, -0.8f, 1e-3f);  // the target moves on; the lean does not
}

TEST_F(CameraController2Test, InCoverTheViewDropsTiltsAndShiftsTowardTheOpenSide) {
    struct Case {
        const char* what;
        float coverLeft, coverRight, side;
    } cases[] = {
        {"open on the left", -0.5f, 4.0f, -2.0f},
        {"open on the right", -4.0f, 0.5f, 2.0f},
        {"open on both sides", -0.5f, 0.5f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        const float width = c.coverRight - c.coverLeft;
        Box("Cover", {(c.coverLeft + c.coverRight) / 2, 0.6f, 3.3f}, {width, 1.2f, 0.6f}, COVER);
        engine::Engine::Step();
        Steer({0, 1}, 1);  // run into the cover and keep pressing toward it
        Seconds(2);
        ASSERT_EQ(character->CurrentState(), Character::MyState::Hiding);
        EXPECT_TRUE(rig->hidden);
        ExpectNear(rig->tarShift, {c.side, -rig->lowerAtWall, 0}, 1e-3f);
        ExpectNear(rig->kineticShift, {c.side, -rig->lowerAtWall, 0}, 0.01f);
        EXPECT_NEAR(Pitch(), rig->angAtWall, 0.05f);
        ExpectNear(CameraOffset(), rig->shift + rig->kineticShift, 0.05f);

        // Stepping out of cover: the view rises and the pitch returns to its start.
        Steer({0, -1}, 1);
        Seconds(2);
        EXPECT_NE(character->CurrentState(), Character::MyState::Hiding);
        EXPECT_FALSE(rig->hidden);
        EXPECT_NEAR(rig->kineticShift.y, 0.0f, 0.01f);
        EXPECT_NEAR(Pitch(), PITCH, 0.05f);
        TearDown();
    }
    SetUp();
}

TEST_F(CameraController2Test, AfterADeathTheCameraFollowsTheRagdoll) {
    engine::Engine::Step();
    Steer({0, 1}, 1);
    Seconds(0.5f);
    character->Death({0, 0, -8}, true);
    engine::Transform* root = character->rootBone->transform();
    EXPECT_EQ(rig->target.Get(), root);
    Seconds(6);
    EXPECT_LT(character->rootBone->velocity().magnitude(), 0.05f);
    // The ragdoll flew back from where the runner fell; the camera is over the ragdoll.
    EXPECT_GT((root->position() - character->transform()->position()).magnitude(), 1.5f);
    ExpectNear(rig->transform()->position(), root->position() + rig->kineticShift + rig->shift,
               0.1f);
}

TEST(CameraFrameBlend, IsTheSixtiethOfASecondFactorCompounded) {
    EXPECT_FLOAT_EQ(game::CameraController2::FrameBlend(0.1f, 1.0f / 60), 0.1f);
    EXPECT_NEAR(game::CameraController2::FrameBlend(0.1f, 1.0f / 30), 0.19f, 1e-5f);
    EXPECT_FLOAT_EQ(game::CameraController2::FrameBlend(0.1f, 0), 0.0f);
    EXPECT_FLOAT_EQ(game::CameraController2::FrameBlend(1, 1.0f / 120), 1.0f);
    EXPECT_FLOAT_EQ(game::CameraController2::FrameBlend(2, 0.01f), 1.0f);
}

}  // namespace
