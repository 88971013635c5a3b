// The runner on the ground and in the air, on a real world at the fixed 0.02 s step, driven
// through the shared stick and speed variables: the jump arc, grounded velocity and heading,
// ledges, landings and gravity easing.
#include <cmath>

#include "engine/core/mathf.h"
#include "runner_world.h"

namespace {

using game::Character;
using State = Character::MyState;
using engine::Vector2;
using engine::Vector3;
using runner_test::RunnerWorld;

class LocomotionTest : public RunnerWorld {};

TEST_F(LocomotionTest, JumpParamsOfHeightTwoAndTimeOne) {
    Floor(0, -20, 20);
    Character* c = Spawn({0, 0, 0});
    ASSERT_NE(c, nullptr);
    float v = 0, g = 0;
    c->GetJumpParams(2, 1, v, g);
    EXPECT_FLOAT_EQ(v, 8);
    EXPECT_FLOAT_EQ(g, -16);
}

TEST_F(LocomotionTest, AJumpOfHeightTwoAndTimeOnePeaksAtTwoAfterHalfASecondAndComesBack) {
    Floor(0, -20, 20);
    Character* c = Spawn({0, 0, 0});
    ASSERT_NE(c, nullptr);
    // A launch keeps its own gravity, so the arc is the plain formula.
    c->JumpUp(2, 1, true);
    EXPECT_EQ(c->CurrentState(), State::Falling);
    EXPECT_FLOAT_EQ(c->gravity, -16);
    EXPECT_FLOAT_EQ(c->GetVelocity().y, 8);
    float apex = 0, apexTime = 0;
    int steps = 0;
    while (c->CurrentState() == State::Falling && steps < 100) {
        Steps(1);
        ++steps;
        if (Position(c).y > apex) {
            apex = Position(c).y;
            apexTime = steps * 0.02f;
        }
    }
    EXPECT_NEAR(apex, 2.0f, 0.1f);
    EXPECT_NEAR(apexTime, 0.5f, 0.03f);
    // Back on the ground after about a second, where it started.
    EXPECT_EQ(c->CurrentState(), State::Grounded);
    EXPECT_NEAR(steps * 0.02f, 1.0f, 0.05f);
    EXPECT_NEAR(Position(c).y, 0.0f, 0.01f);
    EXPECT_FLOAT_EQ(c->gravity, -16) << "a jump-pad launch never eases its gravity";
}

TEST_F(LocomotionTest, GroundedVelocityIsStickTimesBaseSpeedTimesSpeedFactor) {
    struct Case {
        Vector2 stick;
        float k;
        bool crawl;
        Vector3 velocity;
    };
    // baseForwardSpeed 6, crawlingSlownessK 0.5 in the prefab.
    const Case cases[] = {
        {{0, 1}, 1, false, {0, 0, 6}},
        {{0, 1}, 0.5f, false, {0, 0, 3}},
        {{1, 0}, 1, false, {6, 0, 0}},
        {{0.6f, 0.8f}, 1, false, {3.6f, 0, 4.8f}},
        {{0, 1}, 1, true, {0, 0, 3}},
        {{0, 1}, 0, false, {0, 0, 0}},
        {{-0.6f, -0.8f}, 0.25f, false, {-0.9f, 0, -1.2f}},
    };
    Floor(0, -40, 40);
    for (const Case& k : cases) {
        Character* c = Spawn({0, 0, 0});
        ASSERT_NE(c, nullptr);
        // Reads the velocity the runner set, before the physics step (and its floor friction).
        auto* probe = c->gameObject()->AddComponent<runner_test::VelocityProbe>();
        c->Crawl(k.crawl);
        Drive(k.stick, k.k);
        Steps(3);
        const Vector3 v = probe->velocity;
        EXPECT_NEAR(v.x, k.velocity.x, 1e-3f) << k.stick.x << "," << k.stick.y << " k " << k.k;
        EXPECT_NEAR(v.z, k.velocity.z, 1e-3f) << k.stick.x << "," << k.stick.y << " k " << k.k;
        EXPECT_EQ(c->CurrentState(), State::Grounded);
        // "Speed" follows the speed factor, capped at 1.
        EXPECT_FLOAT_EQ(c->animator->GetFloat("Speed"), std::min(k.k, 1.0f));
        engine::DestroyImmediate(c->gameObject());
    }
}

TEST_F(LocomotionTest, TheRunnerFacesTheStickAndAZeroStickKeepsTheHeading) {
    Floor(0, -20, 20);
    Character* c = Spawn({0, 0, 0});
    ASSERT_NE(c, nullptr);
    Drive({1, 0}, 0.3f);
    Steps(1);
    EXPECT_NEAR(Yaw(c), 90, 0.01f);
    Drive({-1, 0}, 0.3f);
    Steps(1);
    EXPECT_NEAR(Yaw(c), 270, 0.01f);
    // A released stick reads zero: the runner stays facing where it was going, not +x.
    Drive({0, 0}, 0.3f);
    Steps(3);
    EXPECT_NEAR(Yaw(c), 270, 0.01f);
    EXPECT_NEAR(c->GetVelocity().x, 0, 1e-3f);
    EXPECT_NEAR(c->GetVelocity().z, 0, 1e-3f);
}

TEST_F(LocomotionTest, RunningOffALedgeJumpsWithStyleZeroAndLandsBelow) {
    // Deeper than the edge probe reaches (1.5 below the feet).
    Floor(0, -5, 3, "Upper");
    Floor(-2, 3, 30, "Lower");
    Character* c = Spawn({0, 0, 0});
    ASSERT_NE(c, nullptr);
    Drive({0, 1}, 1);
    ASSERT_TRUE(StepUntil([&] { return c->CurrentState() != State::Grounded; }, 100));
    EXPECT_EQ(c->CurrentState(), State::Falling);
    EXPECT_EQ(c->fallingHistory, Character::FallingHistory::FromJump);
    EXPECT_EQ(c->animator->GetInteger("Jump Style"), 0);
    EXPECT_EQ(StateName(c), "Jump");
    EXPECT_TRUE(c->animator->GetBool("Flying"));
    // It jumped before the edge (the look-ahead), not over nothing.
    EXPECT_LT(Position(c).z, 3.0f);
    EXPECT_GT(Position(c).z, 2.0f);

    ASSERT_TRUE(StepUntil([&] { return c->CurrentState() == State::Grounded; }, 200));
    EXPECT_NEAR(Position(c).y, -2.0f, 0.01f);
    EXPECT_EQ(c->fallingHistory, Character::FallingHistory::Other);
    EXPECT_FALSE(c->animator->GetBool("Flying"));
    EXPECT_EQ(StateName(c), "Roll");
    // The apex was jumpHeight (1.2) over the take-off, the landing 2 lower.
    EXPECT_NEAR(c->GetFallHeight(), 3.2f, 0.1f);
}

TEST_F(LocomotionTest, ALongOrdinaryJumpEasesGravityTowardFlightGravity) {
    Floor(0, -5, 3, "Upper");
    Floor(-40, 3, 60, "Deep");
    Character* c = Spawn({0, 0, 0});
    ASSERT_NE(c, nullptr);
    Drive({0, 1}, 1);
    ASSERT_TRUE(StepUntil([&] { return c->CurrentState() == State::Falling; }, 100));
    const float jumpGravity = c->gravity;  // -8h/t^2 of jumpHeight 1.2, jumpTime 0.7
    EXPECT_NEAR(jumpGravity, -8 * 1.2f / (0.7f * 0.7f), 1e-3f);
    // Unchanged until jumpTime has passed...
    Steps(30);
    EXPECT_FLOAT_EQ(c->gravity, jumpGravity);
    // ...then a quarter of the way to gravityFlight (-30) in every step.
    ASSERT_TRUE(StepUntil([&] { return c->gravity != jumpGravity; }, 20));
    float g = c->gravity;
    EXPECT_NEAR(g, jumpGravity + (-30 - jumpGravity) * 0.25f, 1e-3f);
    Steps(1);
    EXPECT_NEAR(c->gravity, g + (-30 - g) * 0.25f, 1e-3f);
}

TEST_F(LocomotionTest, TouchingGroundWhileRisingDoesNotLand) {
    Floor(0, -20, 20);
    Character* c = Spawn({0, 0, 0});
    ASSERT_NE(c, nullptr);
    c->JumpUp(2, 1, false);
    // The first air step starts on the floor: the landing probe finds it, but the body rises.
    EXPECT_NEAR(Position(c).y, 0.0f, 1e-3f);
    Steps(1);
    EXPECT_EQ(c->CurrentState(), State::Falling);
    EXPECT_GT(Position(c).y, 0.1f);
}

TEST_F(LocomotionTest, AFallThatStartsBelowZeroRecordsItsApexOnce) {
    Floor(-12, -20, 20);
    Character* c = Spawn({0, -10, 0});
    ASSERT_NE(c, nullptr);
    c->JumpUp(1, 0.5f, true);
    ASSERT_TRUE(StepUntil([&] { return c->fallHeightKnown; }, 50));
    const float apex = c->fallHeight;
    EXPECT_NEAR(apex, -9.0f, 0.1f);
    ASSERT_TRUE(StepUntil([&] { return c->CurrentState() == State::Grounded; }, 200));
    EXPECT_FLOAT_EQ(c->fallHeight, apex);
    EXPECT_NEAR(c->GetFallHeight(), 3.0f, 0.1f) << "the height really lost, not about 0";
}

TEST_F(LocomotionTest, KillingJumpUsesStyleThreeAndLandsInACrawl) {
    Floor(0, -20, 20);
    Character* c = Spawn({0, 0, 0});
    ASSERT_NE(c, nullptr);
    c->KillingJump();
    EXPECT_EQ(c->CurrentState(), State::Falling);
    EXPECT_TRUE(c->killingJump);
    EXPECT_EQ(c->nextJumpStyle, 0);
    EXPECT_FLOAT_EQ(c->GetVelocity().y, 4 * 1.5f / 0.8f) << "nextJumpHeight and nextJumpTime";
    Steps(1);
    EXPECT_EQ(StateName(c), "KillJump");
    ASSERT_TRUE(StepUntil([&] { return c->CurrentState() == State::Grounded; }, 200));
    EXPECT_FALSE(c->killingJump);
    Steps(10);  // past the blend into the fall pose
    EXPECT_EQ(StateName(c), "Crawl");
}

TEST_F(LocomotionTest, CrawlWithItsCurrentValueFiresNothing) {
    Floor(0, -20, 20);
    Character* c = Spawn({0, 0, 0});
    ASSERT_NE(c, nullptr);
    c->Crawl(false);
    EXPECT_FALSE(c->animator->GetTrigger("Run"));
    c->Crawl(true);
    EXPECT_TRUE(c->animator->GetTrigger("Crawl"));
    Steps(1);
    c->Crawl(true);
    EXPECT_FALSE(c->animator->GetTrigger("Crawl"));
    c->Crawl(false);
    EXPECT_TRUE(c->animator->GetTrigger("Run"));
}

}  // namespace

namespace {

using game::Character;
using State = Character::MyState;
using engine::Vector2;
using engine::Vector3;

class StateChangeTest : public runner_test::RunnerWorld {};

TEST_F(StateChangeTest, WallRunIsEnteredOnlyExplicitlyAndItsStepDoesNothing) {
    Floor(0, -20, 20);
    Character* c = Spawn({0, 0, 0});
    ASSERT_NE(c, nullptr);
    Drive({1, 0}, 1);
    Steps(2);
    c->wallRunSide = 1;
    c->SwitchState(State::WallRun);
    EXPECT_EQ(c->CurrentState(), State::WallRun);
    EXPECT_TRUE(c->animator->GetTrigger("WallRun Trig"));
    EXPECT_EQ(c->animator->GetInteger("WallRun Side"), 1);
    EXPECT_NEAR(Yaw(c), 0, 0.01f);
    // The stick no longer steers or turns it.
    Drive({-1, 0}, 1);
    Steps(3);
    EXPECT_NEAR(Yaw(c), 0, 0.01f);
    EXPECT_GT(c->GetVelocity().x, 0);
    EXPECT_EQ(c->CurrentState(), State::WallRun);
}

TEST_F(StateChangeTest, SwitchingToTheCurrentStateChangesNothingAndALeaveClearsTheRollMark) {
    Floor(0, -20, 20);
    Character* c = Spawn({0, 0, 0});
    ASSERT_NE(c, nullptr);
    c->noRoll = true;
    c->SwitchState(State::Grounded);
    EXPECT_TRUE(c->noRoll);
    c->SwitchState(State::Falling);
    EXPECT_FALSE(c->noRoll);
    EXPECT_TRUE(c->animator->GetBool("Flying"));
    EXPECT_FALSE(c->fallHeightKnown);
    c->fallingHistory = Character::FallingHistory::FromJumppad;
    c->SwitchState(State::Grounded);
    EXPECT_EQ(c->fallingHistory, Character::FallingHistory::Other);
    EXPECT_FALSE(c->animator->GetBool("Flying"));
    EXPECT_TRUE(c->dustEffect->isEmitting());
}

}  // namespace
