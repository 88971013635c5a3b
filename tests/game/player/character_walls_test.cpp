// Climbing and cover on a real world: a wall ahead starts a climb that the climb-over clip's
// event ends on top; walls facing +z are refused; cover turns the runner, slides it along the
// wall and lets it go.
#include <cmath>

#include "engine/core/mathf.h"
#include "runner_world.h"

namespace {

using game::Character;
using State = Character::MyState;
using engine::Vector2;
using engine::Vector3;
using runner_test::RunnerWorld;

class WallsTest : public RunnerWorld {
protected:
    // Floor along +z with a climbable block from z 6 to 30 whose top is at `height`.
    Character* RunAtClimbWall(float height) {
        Floor(0, -5, 30);
        Block("ClimbWall", {-5, 0, 6}, {5, height, 30});
        Character* c = Spawn({0, 0, 0});
        Drive({0, 1}, 1);
        return c;
    }
    // Floor along +z with a cover wall across x -2..2 whose face looks along -z at z 4.
    Character* RunAtCover() {
        Floor(0, -5, 30);
        Block("Cover", {-2, 0, 4}, {2, 1.3f, 4.4f}, "GroundWithoutJumping");
        Character* c = Spawn({0, 0, 0});
        Drive({0, 1}, 1);
        return c;
    }
};

TEST_F(WallsTest, AWallAheadStartsAClimbThatTheClimbOverEventEndsOnTop) {
    Character* c = RunAtClimbWall(3);
    ASSERT_NE(c, nullptr);
    ASSERT_TRUE(StepUntil([&] { return c->CurrentState() != State::Grounded; }, 100));
    EXPECT_EQ(c->CurrentState(), State::Climbing);
    EXPECT_NEAR(c->wallNormal.z, -1, 1e-4f);
    EXPECT_NEAR(Yaw(c), 0, 0.01f);
    EXPECT_TRUE(c->animator->GetBool("Climbing"));
    EXPECT_TRUE(c->climbing);
    Steps(2);
    EXPECT_EQ(StateName(c), "Climb");
    // Straight up at climbSpeed (4) times the speed factor, no sideways drift.
    EXPECT_NEAR(c->GetVelocity().y, 4, 0.05f);
    EXPECT_NEAR(c->GetVelocity().x, 0, 1e-3f);

    // At the top the climb-over clip starts; the runner hangs still until its event.
    ASSERT_TRUE(StepUntil([&] { return !c->climbing; }, 100));
    EXPECT_EQ(c->CurrentState(), State::Climbing);
    EXPECT_EQ(StateName(c), "ClimbOver");
    EXPECT_FALSE(c->animator->GetBool("Climbing"));
    const float hangY = Position(c).y;
    Steps(5);
    EXPECT_NEAR(Position(c).y, hangY, 0.01f);
    EXPECT_EQ(c->CurrentState(), State::Climbing);

    // The clip's event calls ClimbedUp: the runner stands on the top, moved into the wall.
    ASSERT_TRUE(StepUntil([&] { return c->CurrentState() == State::Grounded; }, 60));
    EXPECT_FALSE(c->climbing);
    EXPECT_GT(Position(c).z, 6.0f);
    Steps(20);
    EXPECT_NEAR(Position(c).y, 3.0f, 0.05f);
    EXPECT_EQ(c->CurrentState(), State::Grounded);
}

TEST_F(WallsTest, WithoutTheClimbOverClipTheRunnerKeepsClimbingPastTheEdge) {
    Character* c = RunAtClimbWall(3);
    ASSERT_NE(c, nullptr);
    c->climbClip = "NoSuchClip";
    ASSERT_TRUE(StepUntil([&] { return c->CurrentState() == State::Climbing; }, 100));
    ASSERT_TRUE(StepUntil([&] { return Position(c).y > 2.0f; }, 100));
    EXPECT_TRUE(c->climbing);
    EXPECT_TRUE(c->animator->GetTrigger("Climb") || StateName(c) == "ClimbOver");
    EXPECT_NEAR(c->GetVelocity().y, 4, 0.05f);
}

TEST_F(WallsTest, ASpeedFactorOfZeroStopsTheClimb) {
    Character* c = RunAtClimbWall(6);
    ASSERT_NE(c, nullptr);
    ASSERT_TRUE(StepUntil([&] { return c->CurrentState() == State::Climbing; }, 100));
    Steps(5);
    Drive({0, 1}, 0);
    Steps(2);
    const float y = Position(c).y;
    Steps(5);
    EXPECT_NEAR(Position(c).y, y, 1e-3f);
    EXPECT_FLOAT_EQ(c->animator->speed, 0);
}

TEST_F(WallsTest, TheStickPushingAwayFromTheWallDropsOff) {
    Character* c = RunAtClimbWall(6);
    ASSERT_NE(c, nullptr);
    ASSERT_TRUE(StepUntil([&] { return c->CurrentState() == State::Climbing; }, 100));
    Steps(5);
    Drive({0, -1}, 1);
    Steps(1);
    EXPECT_EQ(c->CurrentState(), State::Falling);
    EXPECT_FALSE(c->animator->GetBool("Climbing"));
}

TEST_F(WallsTest, ASidewaysStickDriftsAndRollsTheClimber) {
    Character* c = RunAtClimbWall(6);
    ASSERT_NE(c, nullptr);
    ASSERT_TRUE(StepUntil([&] { return c->CurrentState() == State::Climbing; }, 100));
    // Along the face: the wall tangent of normal (0, -1) is (1, 0).
    Drive(Vector2(1, 1).normalized(), 1);
    Steps(2);
    const float s = Vector2(1, 1).normalized().x;
    EXPECT_NEAR(c->GetVelocity().x, s * 4 * 0.6f, 0.05f);
    EXPECT_NEAR(engine::Mathf::DeltaAngle(0, c->transform()->eulerAngles().z), -s * 30, 0.1f);
}

TEST_F(WallsTest, AWallFacingPlusZIsRefusedEveryStep) {
    Floor(0, -30, 5);
    // Running along -z into a wall whose face looks along +z.
    Block("Back", {-5, 0, -8}, {5, 3, -6});
    Character* c = Spawn({0, 0, 0});
    ASSERT_NE(c, nullptr);
    Drive({0, -1}, 1);
    Steps(80);
    EXPECT_EQ(c->CurrentState(), State::Grounded);
    EXPECT_GT(c->lastHitInfo.normal.z, 0.95f);
    EXPECT_GT(Position(c).z, -6.0f);
}

TEST_F(WallsTest, AClimbFacesTheWallInOneOfThreeYaws) {
    struct Case {
        Vector3 normal;
        float yaw;
    };
    const Case cases[] = {
        {{0, 0, -1}, 0},
        {Vector3(0.8f, 0, -0.6f), -90},
        {Vector3(-0.8f, 0, -0.6f), 90},
        {Vector3(0.45f, 0, -0.89f), 0},
        {Vector3(1, 0, 0), -90},
        {Vector3(0, 0, 0.96f), -1},  // refused: no climb
    };
    Floor(0, -5, 30);
    for (const Case& k : cases) {
        Character* c = Spawn({0, 0, 0});
        ASSERT_NE(c, nullptr);
        c->lastHitInfo.normal = k.normal;
        c->Climb();
        if (k.yaw == -1) {
            EXPECT_EQ(c->CurrentState(), State::Grounded);
        } else {
            EXPECT_EQ(c->CurrentState(), State::Climbing) << k.normal.x;
            EXPECT_NEAR(engine::Mathf::DeltaAngle(k.yaw, Yaw(c)), 0, 0.01f) << k.normal.x;
        }
        engine::DestroyImmediate(c->gameObject());
    }
}

TEST_F(WallsTest, CoverTurnsTheRunnerItsBackToTheWallAndSlidesItAlong) {
    Character* c = RunAtCover();
    ASSERT_NE(c, nullptr);
    ASSERT_TRUE(StepUntil([&] { return c->CurrentState() != State::Grounded; }, 100));
    EXPECT_EQ(c->CurrentState(), State::Hiding);
    EXPECT_TRUE(c->noRotation);
    EXPECT_NEAR(Yaw(c), 180, 0.01f);
    Steps(1);
    EXPECT_EQ(StateName(c), "CoverRight");

    // Along the wall toward +x: "Cover Left" (its left, facing -z), no vertical motion.
    Drive({1, 0}, 1);
    Steps(2);
    EXPECT_NEAR(c->GetVelocity().x, 3, 0.05f);  // wallSlideSpeed
    EXPECT_NEAR(c->GetVelocity().z, 0, 0.05f);
    EXPECT_TRUE(c->animator->GetBool("Cover Left"));
    Steps(10);
    EXPECT_EQ(StateName(c), "CoverLeft");
    Drive({-1, 0}, 0.5f);
    Steps(2);
    EXPECT_NEAR(c->GetVelocity().x, -1.5f, 0.05f);
    EXPECT_FALSE(c->animator->GetBool("Cover Left"));
    EXPECT_EQ(c->CurrentState(), State::Hiding);

    // Pointing away from the cover lets go, and turning back to the stick is eased.
    Drive({0, -1}, 0.2f);
    Steps(1);
    EXPECT_EQ(c->CurrentState(), State::Grounded);
    EXPECT_FALSE(c->noRotation);
    EXPECT_TRUE(c->smoothRotation);
    // The first grounded step turns 10% of the way from 180 to the stick's 90.
    Drive({1, 0}, 0);
    Steps(1);
    EXPECT_NEAR(engine::Mathf::DeltaAngle(180, Yaw(c)), -9, 0.01f) << "10% of the way to 90";
}

TEST_F(WallsTest, EasedTurningTakesTenPercentAStepUntilUnderFiveDegrees) {
    Floor(0, -5, 30);
    Character* c = Spawn({0, 0, 0});
    ASSERT_NE(c, nullptr);
    c->smoothRotation = true;
    Drive({1, 0}, 0);
    float yaw = Yaw(c);
    int steps = 0;
    while (c->smoothRotation && steps < 100) {
        Steps(1);
        ++steps;
        const float expected = yaw + (90 - yaw) * 0.1f;
        EXPECT_NEAR(Yaw(c), expected, 0.01f) << "step " << steps;
        yaw = Yaw(c);
    }
    EXPECT_FALSE(c->smoothRotation);
    // Step n turns 9 * 0.9^(n-1) degrees: under 5 from the seventh on.
    EXPECT_EQ(steps, 7);
    Steps(1);
    EXPECT_NEAR(Yaw(c), 90, 0.01f) << "plain turning again";
}

TEST_F(WallsTest, CoverEndsBesideTheRunnerAndItRunsOn) {
    Character* c = RunAtCover();
    ASSERT_NE(c, nullptr);
    ASSERT_TRUE(StepUntil([&] { return c->CurrentState() == State::Hiding; }, 100));
    Drive({1, 0}, 1);
    ASSERT_TRUE(StepUntil([&] { return c->CurrentState() != State::Hiding; }, 200));
    EXPECT_EQ(c->CurrentState(), State::Grounded);
    EXPECT_GT(Position(c).x, 2.0f);
    EXPECT_TRUE(c->animator->GetTrigger("Run") || StateName(c) == "Run");
}

TEST_F(WallsTest, ANoJumpWallOutsideTheCoverBandIsNeitherClimbedNorCover) {
    Floor(0, -5, 30);
    // Turned 40 degrees: its normal's x is well past 0.2.
    engine::BoxCollider* wall =
        Block("Slanted", {-2, 0, 4}, {2, 1.3f, 4.4f}, "GroundWithoutJumping");
    wall->transform()->SetEulerAngles({0, 40, 0});
    Character* c = Spawn({0, 0, 0});
    ASSERT_NE(c, nullptr);
    Drive({0, 1}, 1);
    Steps(60);
    EXPECT_EQ(c->CurrentState(), State::Grounded);
}

}  // namespace
