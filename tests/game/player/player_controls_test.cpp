// The one-axis swipe control: its continuous mapping (also when the full scale equals the dead
// zone), the curve, the press point, and the decay after the lift.
#include "game/player/player_controls.h"

#include <gtest/gtest.h>

#include <cmath>

#include "controls_fixture.h"

namespace {

using namespace controls_test;
using game::PlayerControls;

TEST(PlayerControlsMapping, DeadZoneThenLinearToFullScaleThenClamped) {
    struct Case {
        float dx, min, max, out;
    } cases[] = {
        {0.00f, 0.1f, 0.5f, 0},
        {0.05f, 0.1f, 0.5f, 0},
        {0.10f, 0.1f, 0.5f, 0},
        {0.30f, 0.1f, 0.5f, 0.5f},
        {-0.30f, 0.1f, 0.5f, -0.5f},
        {0.50f, 0.1f, 0.5f, 1},
        {0.49f, 0.1f, 0.5f, 0.975f},
        {0.90f, 0.1f, 0.5f, 1},
        {-2.0f, 0.1f, 0.5f, -1},
        {0.25f, 0.0f, 1.0f, 0.25f},
        // Full scale equal to (or below) the dead zone: a step, never a division by zero.
        {0.19f, 0.2f, 0.2f, 0},
        {0.20f, 0.2f, 0.2f, 1},
        {-0.3f, 0.2f, 0.2f, -1},
        {0.25f, 0.3f, 0.1f, 0},
        {0.35f, 0.3f, 0.1f, 1},
    };
    for (const Case& c : cases) {
        const float got = PlayerControls::MapSwipe(c.dx, c.min, c.max);
        EXPECT_TRUE(std::isfinite(got));
        EXPECT_NEAR(got, c.out, 1e-5f) << "dx " << c.dx << " in [" << c.min << ", " << c.max << "]";
    }
}

class PlayerControlsTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        swipe = engine::GameObject::Create("Swipe")->AddComponent<PlayerControls>();
        swipe->input.useMode = kitbag::VariableReference::UseMode::useVariable;
        swipe->input.variable = speed.get();
        swipe->minValue = 0.1f;
        swipe->maxValue = 0.5f;
        // Doubles the mapped swipe.
        swipe->curve.keys = {{-1, -2, 2, 2}, {1, 2, 2, 2}};
    }
    PlayerControls* swipe = nullptr;
};

TEST_F(PlayerControlsTest, SwipeFromThePressPointThroughTheCurveThenDecays) {
    Touch(T::TouchDown, {100, 300});
    Frames(1);
    EXPECT_FLOAT_EQ(speed->value, 0.0f);
    Touch(T::TouchMove, {100 + 0.3f * 540, 200});  // half the scale to the right; y is ignored
    Frames(1);
    EXPECT_NEAR(speed->value, 1.0f, 1e-4f);
    EXPECT_TRUE(swipe->touched);
    Touch(T::TouchUp, {100 - 0.2f * 540, 200});
    Frames(1);
    EXPECT_NEAR(speed->value, -0.5f, 1e-4f);  // the lift frame still reads the touch
    Frames(1);
    EXPECT_FALSE(swipe->touched);
    EXPECT_NEAR(speed->value, -0.5f * 0.85f, 1e-4f);
    Frames(9);
    EXPECT_NEAR(speed->value, -0.5f * std::pow(0.85f, 10.0f), 1e-4f);
}

TEST_F(PlayerControlsTest, DecayIsPerSixtiethOfASecondAtAnyFrameRate) {
    speed->value = 1;
    engine::Engine::Step(1.0 / 30.0);
    EXPECT_NEAR(speed->value, 0.85f * 0.85f, 1e-4f);
}

TEST_F(PlayerControlsTest, ATouchSeenWithoutItsBeganPhaseStartsFromWhereItIs) {
    swipe->SetEnabled(false);
    Touch(T::TouchDown, {400, 300});
    Frames(2);
    swipe->SetEnabled(true);
    Frames(1);  // a moved or stationary touch, never its began phase
    EXPECT_FLOAT_EQ(speed->value, 0.0f);
    Touch(T::TouchMove, {400 - 0.3f * 540, 300});
    Frames(1);
    EXPECT_NEAR(speed->value, -1.0f, 1e-4f);
}

}  // namespace
