// The one-finger control: the ramp from the press frame, the dead zone of later presses, the lift
// that keeps the direction, the magnetic pull, cancelled and missing touches, and the keys.
#include "game/player/player_controls2.h"

#include <gtest/gtest.h>

#include "controls_fixture.h"
#include "game/flow/game_controller.h"
#include "engine/input/gamepad.h"
#include "game/player/camera_controller2.h"
#include "game/flow/ui_connector.h"
#include "game/ui/ui_game_menu.h"

namespace {

using namespace controls_test;
using engine::KeyCode;
using game::PlayerControls2;
using kitbag::VariableReference;

class PlayerControls2Test : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        controls = engine::GameObject::Create("Controls")->AddComponent<PlayerControls2>();
        controls->stick = stick.get();
        controls->magnetic = magnetic.get();
        controls->slowF.useMode = VariableReference::UseMode::useVariable;
        controls->slowF.variable = speed.get();
        controls->minRad = 0.1f;
        controls->accelerationCoef = 2;
        controls->stopCoef = 4;
    }
    // Presses, drags by `drag` touch units and holds for the rest of `frames` frames.
    void PressAndDrag(Vector2 drag, int frames) {
        Touch(T::TouchDown, center);
        Frames(1);
        Touch(T::TouchMove, center + drag * UNIT);
        Frames(frames - 1);
    }
    void Lift(Vector2 at) {
        Touch(T::TouchUp, at);
        Frames(1);
    }
    static void ExpectVec(Vector2 got, Vector2 want) {
        EXPECT_NEAR(got.x, want.x, 1e-4f);
        EXPECT_NEAR(got.y, want.y, 1e-4f);
    }

    PlayerControls2* controls = nullptr;
    const Vector2 center{270, 480};
};

TEST_F(PlayerControls2Test, SpeedRampsUpFromThePressFrameAndDownAfterTheLift) {
    // 60 frames a second, acceleration 2: half speed after 0.25 s, full after 0.5 s.
    PressAndDrag({0.3f, 0}, 15);
    EXPECT_NEAR(speed->value, 0.5f, 1e-4f);
    ExpectVec(stick->value, {1, 0});
    Frames(15);
    EXPECT_NEAR(speed->value, 1.0f, 1e-5f);
    Frames(10);
    EXPECT_FLOAT_EQ(speed->value, 1.0f);  // clamped

    // Lifted: stop rate 4, a quarter second to a stand; the direction stays.
    Lift(center + Vector2(0.3f, 0) * UNIT);
    EXPECT_NEAR(speed->value, 1.0f - 4.0f / 60.0f, 1e-4f);
    Frames(6);
    EXPECT_NEAR(speed->value, 1.0f - 4.0f * 7 / 60.0f, 1e-4f);
    ExpectVec(stick->value, {1, 0});
    Frames(30);
    EXPECT_FLOAT_EQ(speed->value, 0.0f);
    ExpectVec(stick->value, {1, 0});
    EXPECT_FALSE(controls->holding);
}

TEST_F(PlayerControls2Test, APressFromTheFirstFrameSteersAtOnceLaterPressesMustLeaveTheDeadZone) {
    // A press already down in the controls' first frame (the press that starts play): a drag
    // shorter than minRad already steers. Any frame without a finger ends that grace.
    PressAndDrag({0, 0.05f}, 40);
    ExpectVec(stick->value, {0, 1});
    EXPECT_FLOAT_EQ(speed->value, 1.0f);
    Lift(center + Vector2(0, 0.05f) * UNIT);
    Frames(2);

    // A second press that stays within minRad never turns the stick and lets the speed fall.
    const float before = speed->value;
    PressAndDrag({0.08f, 0}, 5);
    ExpectVec(stick->value, {0, 1});
    EXPECT_TRUE(controls->noMove);
    EXPECT_LT(speed->value, before);

    // Out of the dead zone it steers and speeds up, and keeps steering back near the press point.
    Touch(T::TouchMove, center + Vector2(-0.2f, 0) * UNIT);
    Frames(1);
    ExpectVec(stick->value, {-1, 0});
    EXPECT_FALSE(controls->noMove);
    const float out = speed->value;
    Touch(T::TouchMove, center + Vector2(0, -0.02f) * UNIT);
    Frames(1);
    ExpectVec(stick->value, {0, -1});
    EXPECT_GT(speed->value, out);
}

TEST_F(PlayerControls2Test, TheMagneticPullAddsToTheDragBeforeNormalising) {
    struct Case {
        Vector2 drag, pull, stick;
    } cases[] = {
        {{0.3f, 0}, {0, 1}, {0.70710678f, 0.70710678f}},
        {{0, 0.3f}, {0, 0}, {0, 1}},
        {{0.3f, 0.3f}, {0.5f, 0}, {0.86285f, 0.50544f}},
        // Exactly opposite and as long: the sum has no direction and (0, 0) is stored.
        {{0.3f, 0}, {-1, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pull " << c.pull.x << ", " << c.pull.y);
        magnetic->value = c.pull;
        PressAndDrag(c.drag, 3);
        ExpectVec(stick->value, c.stick);
        Lift(center + c.drag * UNIT);
        Frames(1);
    }
}

TEST_F(PlayerControls2Test, LiftedTheStickKeepsFollowingTheLastDragAndTheCurrentPull) {
    PressAndDrag({0.3f, 0}, 5);
    Lift(center + Vector2(0.3f, 0) * UNIT);
    magnetic->value = {0, 1};
    Frames(1);
    ExpectVec(stick->value, {0.70710678f, 0.70710678f});
}

TEST_F(PlayerControls2Test, ACancelledOrVanishedTouchIsALiftNeverADragTowardTheCorner) {
    PressAndDrag({0.3f, 0}, 10);
    ASSERT_TRUE(controls->holding);
    Touch(T::TouchCancel, center + Vector2(0.3f, 0) * UNIT);
    Frames(1);
    EXPECT_FALSE(controls->holding);
    const float atCancel = speed->value;
    Frames(5);
    ExpectVec(stick->value, {1, 0});
    EXPECT_LT(speed->value, atCancel);

    // A hold whose end was never seen (here: the hold is set by hand) ends in the first frame
    // without a touch, keeping the stick.
    controls->holding = true;
    Frames(1);
    EXPECT_FALSE(controls->holding);
    ExpectVec(stick->value, {1, 0});
}

TEST_F(PlayerControls2Test, TheMouseActsAsTheFinger) {
    Mouse(T::MouseDown, center);
    Frames(1);
    EXPECT_TRUE(controls->holding);
    Mouse(T::MouseMove, center + Vector2(0, -0.3f) * UNIT);
    Frames(14);
    ExpectVec(stick->value, {0, -1});
    EXPECT_NEAR(speed->value, 0.5f, 1e-4f);
    Mouse(T::MouseUp, center + Vector2(0, -0.3f) * UNIT);
    Frames(1);
    EXPECT_FALSE(controls->holding);
}

TEST_F(PlayerControls2Test, KeysSteerThroughTheSameStickAndRamp) {
    Key(T::KeyDown, KeyCode::RightArrow);
    Key(T::KeyDown, KeyCode::W);
    Frames(15);
    ExpectVec(stick->value, {0.70710678f, 0.70710678f});
    EXPECT_NEAR(speed->value, 0.5f, 1e-4f);
    EXPECT_TRUE(controls->holding);
    Key(T::KeyUp, KeyCode::W);
    Frames(1);
    ExpectVec(stick->value, {1, 0});

    // A finger wins over the keys while it is down.
    Touch(T::TouchDown, center);
    Frames(1);
    Touch(T::TouchMove, center + Vector2(-0.3f, 0) * UNIT);
    Frames(1);
    ExpectVec(stick->value, {-1, 0});
    Touch(T::TouchUp, center + Vector2(-0.3f, 0) * UNIT);
    Frames(2);
    ExpectVec(stick->value, {1, 0});  // the key, still held, steers again

    // Released, the ramp falls and the last direction stays; a key press never waits in the
    // dead zone.
    Key(T::KeyUp, KeyCode::RightArrow);
    Frames(3);
    EXPECT_FALSE(controls->holding);
    const float fallen = speed->value;
    Key(T::KeyDown, KeyCode::S);
    Frames(1);
    ExpectVec(stick->value, {0, -1});
    EXPECT_GT(speed->value, fallen);

    controls->keyboardSteering = false;
    Frames(1);
    EXPECT_FALSE(controls->holding);
}

}  // namespace

namespace {

// With the level's game controller: a disabled game camera (death, results screen) freezes the
// stick while the ramp goes on.
TEST_F(PlayerControls2Test, ADisabledGameCameraFreezesTheStickButNotTheRamp) {
    engine::GameObject* rig = engine::GameObject::Create("Rig");
    auto* camera = rig->AddComponent<game::CameraController2>();
    auto* gc = engine::GameObject::Create("GameController")->AddComponent<game::GameController>();
    gc->gameCamera = camera;
    PressAndDrag({0.3f, 0}, 5);
    ExpectVec(stick->value, {1, 0});
    camera->SetEnabled(false);
    Touch(T::TouchMove, center + Vector2(0, 0.3f) * UNIT);
    Frames(5);
    ExpectVec(stick->value, {1, 0});
    EXPECT_NEAR(speed->value, 10 * 2 / 60.0f, 1e-4f);
    EXPECT_TRUE(controls->holding);
    camera->SetEnabled(true);
    Frames(1);
    ExpectVec(stick->value, {0, 1});
    engine::Input::multiTouchEnabled = true;
}

TEST_F(PlayerControls2Test, TheHoldHintHidesWhileTheFingerIsDown) {
    // The HUD's own update would hide the hint for want of a character: only the controls write.
    auto* hud = engine::GameObject::Create("HUD")->AddComponent<game::UIGameMenu>();
    hud->SetEnabled(false);
    auto* registry = engine::GameObject::Create("Screens")->AddComponent<game::UIConnector>();
    registry->uiGameMenu = hud;
    Frames(1);
    EXPECT_FALSE(hud->hideTutor);
    PressAndDrag({0.3f, 0}, 3);
    EXPECT_TRUE(hud->hideTutor);
    Lift(center);
    EXPECT_FALSE(hud->hideTutor);
}

// The hold-free mode and the gamepad, through the same stick and speed variables.
class TapModeTest : public PlayerControls2Test {
protected:
    void SetUp() override {
        PlayerControls2Test::SetUp();
        controls->repushToContinue.SetValue(false);
    }
};

TEST_F(TapModeTest, ATapStartsRunningInTheDragDirectionAndTheNextTapStops) {
    PressAndDrag({0, 0.3f}, 5);
    Lift(center + Vector2(0, 0.3f) * UNIT);
    EXPECT_TRUE(controls->tapRunning);
    // No finger down, yet the runner speeds up to full and keeps its course.
    Frames(40);
    EXPECT_FLOAT_EQ(speed->value, 1.0f);
    ExpectVec(stick->value, {0, 1});

    // The next tap stops it: the speed falls while that finger is still down and after.
    Touch(T::TouchDown, center + Vector2(0.2f, 0) * UNIT);
    Frames(1);
    EXPECT_FALSE(controls->tapRunning);
    Frames(5);
    EXPECT_LT(speed->value, 1.0f - 4.0f * 5 / 60.0f);
    // A drag during the stopping tap does not steer or start anything.
    Touch(T::TouchMove, center + Vector2(-0.3f, 0) * UNIT);
    Frames(2);
    Lift(center + Vector2(-0.3f, 0) * UNIT);
    Frames(30);
    EXPECT_FALSE(controls->tapRunning);
    EXPECT_FLOAT_EQ(speed->value, 0.0f);
    ExpectVec(stick->value, {0, 1});

    // And a third tap starts again, now to the left.
    PressAndDrag({-0.3f, 0}, 3);
    Lift(center + Vector2(-0.3f, 0) * UNIT);
    Frames(40);
    EXPECT_FLOAT_EQ(speed->value, 1.0f);
    ExpectVec(stick->value, {-1, 0});
}

TEST_F(TapModeTest, ACancelledTouchStartsNothingAndHoldModeNeverLatches) {
    Touch(T::TouchDown, center);
    Frames(1);
    Touch(T::TouchMove, center + Vector2(0.3f, 0) * UNIT);
    Frames(2);
    Touch(T::TouchCancel, center + Vector2(0.3f, 0) * UNIT);
    Frames(30);
    EXPECT_FALSE(controls->tapRunning);
    EXPECT_FLOAT_EQ(speed->value, 0.0f);

    controls->repushToContinue.SetValue(true);
    PressAndDrag({0.3f, 0}, 5);
    Lift(center + Vector2(0.3f, 0) * UNIT);
    Frames(30);
    EXPECT_FALSE(controls->tapRunning);
    EXPECT_FLOAT_EQ(speed->value, 0.0f);
}

TEST_F(PlayerControls2Test, AGamepadStickSteersLikeAFingerWhenNoKeyIsDown) {
    engine::Gamepad::SetVirtual(false, {0.9f, 0});
    Frames(30);
    ExpectVec(stick->value, {1, 0});
    EXPECT_FLOAT_EQ(speed->value, 1.0f);
    EXPECT_TRUE(controls->holding);
    // Keys win over the pad.
    Key(T::KeyDown, KeyCode::UpArrow);
    Frames(2);
    ExpectVec(stick->value, {0, 1});
    Key(T::KeyUp, KeyCode::UpArrow);
    // The stick back in its dead zone lets go, like a lifted finger.
    engine::Gamepad::SetVirtualStick({0.05f, 0.1f});
    Frames(30);
    EXPECT_FALSE(controls->holding);
    EXPECT_FLOAT_EQ(speed->value, 0.0f);
}

}  // namespace
