// UIButton's press feedback at time scale 0, its disabled shake, its breathing loop, and
// EnableScaler's pop.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/ui/enable_scaler.h"
#include "game/ui/ui_button.h"
#include "game/support/phone_canvas_fixture.h"
#include "support/engine_fixture.h"

namespace {

using namespace engine;
using game::UIButton;

// One button with a child face stands in the middle of a phone canvas. Frame installs a pointer
// source and steps the engine, so presses reach the button through the event system as real
// touches do. The tests then watch btnPressed and the scale and position of the face, which is the
// object the button animates.
class UIButtonTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        canvas = game_test::MakePhoneCanvas();
        RectTransform* rt = RectTransform::Create("Button", canvas);
        rt->SetAnchoredPosition({0, 0});
        rt->SetSizeDelta({300, 150});
        rt->gameObject()->AddComponent<Image>();
        face = RectTransform::Create("Face", rt);
        // The resting offset is deliberately not zero, so the shake test can tell a return to rest
        // from a return to the origin.
        face->SetAnchoredPosition({10, 20});
        button = rt->gameObject()->AddComponent<UIButton>();
        button->scaleObjects = {face};
        // Lets the button start before the test body, so it has taken the face's resting position
        // by the first press.
        Engine::Step();
    }
    // One frame of `seconds` real time with the pointer at the centre, down or up.
    void Frame(float seconds, bool down) {
        // The source stays installed after this method returns, so it captures the flag by value.
        // Each call replaces the one before.
        EventSystem::SetPointerSource([down](std::vector<PointerSample>& out) {
            out.push_back({0, {540, 960}, down});
        });
        Engine::Step(seconds);
    }
    // Steps of 0.01 s, with slack against rounding in the sum: Run(0.05f) makes five frames.
    void Run(float seconds, bool down = false) {
        for (float t = 0; t < seconds - 1e-4f; t += 0.01f) Frame(0.01f, down);
    }
    float Scale() const { return face->localScale().x; }

    RectTransform* canvas = nullptr;
    RectTransform* face = nullptr;
    UIButton* button = nullptr;
    // As a member it is constructed before SetUp makes the canvas and destroyed only after
    // TearDown.
    game_test::PhoneScreen screen_;
};

TEST_F(UIButtonTest, PressAndReleaseRunOnRealTimeWhilePaused) {
    Time::timeScale = 0;
    Run(0.05f, true);
    EXPECT_TRUE(button->btnPressed);
    EXPECT_LT(Scale(), 0.98f) << "half way down after 0.05 s";
    EXPECT_GT(Scale(), 0.9f);
    // Together with the first run this makes 0.11 s, one frame past the end of the press.
    Run(0.06f, true);
    EXPECT_FLOAT_EQ(Scale(), 0.9f) << "down in 0.1 s of real time";
    EXPECT_FLOAT_EQ(face->localScale().y, 0.9f);

    Run(0.3f, false);
    EXPECT_FALSE(button->btnPressed);
    EXPECT_NE(Scale(), 1.0f) << "still springing after 0.3 s";
    Run(0.31f, false);
    EXPECT_FLOAT_EQ(Scale(), 1.0f) << "back at rest 0.6 s after the release";
}

TEST_F(UIButtonTest, ReleaseDuringThePressTakesOverWithoutAJumpBack) {
    // Let go at 0.03 s, before the 0.1 s press has finished, so two animations could compete for
    // the same scale.
    Run(0.03f, true);
    Run(0.02f, false);
    // The press tween would have ended at 0.9 by now; the newer release owns the scale.
    Run(0.1f, false);
    EXPECT_GT(Scale(), 0.9f);
    Run(0.6f, false);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
}

TEST_F(UIButtonTest, DraggingOffAPressedButtonSpringsItBack) {
    Run(0.15f, true);
    EXPECT_FLOAT_EQ(Scale(), 0.9f);
    // The finger stays down but moves off the button, so the release can come only from the
    // pointer leaving.
    EventSystem::SetPointerSource([](std::vector<PointerSample>& out) {
        out.push_back({0, {40, 40}, true});
    });
    // A plain Step is used because Frame would put the pointer back at the centre.
    Engine::Step(0.01);
    EXPECT_FALSE(button->btnPressed) << "pointer exit releases";
    for (int i = 0; i < 70; ++i) Engine::Step(0.01);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
}

TEST_F(UIButtonTest, DisabledButtonShakesAndEndsExactlyAtRest) {
    struct Case {
        bool scaleIfDisabled;
        bool moves;
    };
    // The first case shakes when pressed while disabled. The second has the feedback switched off
    // and must not move at all.
    for (Case c : {Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(c.scaleIfDisabled);
        button->scaleIfDisabled = c.scaleIfDisabled;
        button->interactable = false;
        button->Start();  // takes the resting positions again
        Time::timeScale = 0;
        float maxOffset = 0;
        Frame(0.01f, true);
        // The finger is down for the first frame and five more, then up. With 1.11 s in all, the
        // shake has time to finish before the resting position is compared.
        for (int i = 0; i < 110; ++i) {
            Frame(0.01f, i < 5);
            // Measured from the resting x of 10 and kept as a maximum, since the shake swings back
            // and a single frame could catch it near the middle.
            maxOffset = std::max(maxOffset, std::abs(face->anchoredPosition().x - 10));
        }
        EXPECT_FALSE(button->btnPressed);
        EXPECT_EQ(Scale(), 1.0f) << "a disabled button does not press";
        if (c.moves)
            EXPECT_GT(maxOffset, 4.0f) << "shakes sideways";
        else
            EXPECT_EQ(maxOffset, 0.0f);
        EXPECT_FLOAT_EQ(face->anchoredPosition().x, 10);
        EXPECT_FLOAT_EQ(face->anchoredPosition().y, 20);
        Frame(0.01f, false);
    }
}

TEST_F(UIButtonTest, BreathingPulsesEvery2Point2SecondsFrom1SecondAndSkipsWhileHeld) {
    button->autoScale = true;
    // The flag was set after the button had been enabled, so it is hidden and shown to let
    // enabling start the loop.
    button->gameObject()->SetActive(false);
    button->gameObject()->SetActive(true);
    EXPECT_TRUE(button->autoScaleChecking);
    Time::timeScale = 0;  // the loop runs on real time too
    // Time of each press the loop makes.
    std::vector<float> pressStarts;
    bool wasDown = false;
    float t = 0;
    auto step = [&](bool finger) {
        Frame(0.01f, finger);
        t += 0.01f;
        const bool down = button->btnPressed;
        // Only the change from up to down counts, and only without a finger, so a pulse lasting
        // several frames is recorded once and a real touch is left out.
        if (down && !wasDown && !finger) pressStarts.push_back(t);
        wasDown = down;
    };
    while (t < 5.7f) step(false);
    // Pulses fall at 1.0, 3.2 and 5.4 s, so stopping at 5.7 s catches three and leaves the next
    // for the held part below.
    ASSERT_EQ(pressStarts.size(), 3u);
    EXPECT_NEAR(pressStarts[0], 1.0f, 0.03f);
    EXPECT_NEAR(pressStarts[1] - pressStarts[0], 2.2f, 0.03f);
    EXPECT_NEAR(pressStarts[2] - pressStarts[1], 2.2f, 0.03f);

    // Held over the next pulse (due at 7.6 s): the loop leaves the button alone.
    while (t < 8.2f) step(true);
    EXPECT_EQ(pressStarts.size(), 3u);
    // At 8.2 s the skipped pulse is 0.6 s past, and the button is still down at its full press
    // depth.
    EXPECT_TRUE(button->btnPressed);
    EXPECT_FLOAT_EQ(Scale(), 0.9f);
}

TEST_F(UIButtonTest, UpdateButtonWithAutoScaleOffStopsTheLoopAndRestsAtFullDepth) {
    button->autoScale = true;
    button->UpdateButton();
    // Ends just after the first pulse at 1.0 s, so the loop is switched off while the face is
    // still scaled.
    Run(1.05f);
    EXPECT_LT(Scale(), 1.0f) << "the first pulse";
    button->autoScale = false;
    button->UpdateButton();
    EXPECT_FALSE(button->autoScaleChecking);
    EXPECT_EQ(face->localScale().z, 1.0f) << "rest keeps a non-zero depth";
    Run(0.7f);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    // Runs from 1.75 to 6.75 s. A loop still alive would pulse at 3.2 and 5.4 s in that time.
    Run(5.0f);
    EXPECT_FLOAT_EQ(Scale(), 1.0f) << "no more pulses";
    // A point maps into the rectangle's space and back (a zero depth would make it singular).
    Vector3 p = face->InverseTransformPoint(face->TransformPoint({3, 4, 0}));
    EXPECT_NEAR(p.x, 3, 1e-3);
    EXPECT_NEAR(p.y, 4, 1e-3);
}

TEST_F(UIButtonTest, TurningBreathingOffAndOnAgainRunsOneLoop) {
    button->autoScale = true;
    button->UpdateButton();
    Run(0.5f);
    button->autoScale = false;
    button->UpdateButton();  // the old loop still waits for its first check
    button->autoScale = true;
    button->UpdateButton();
    int presses = 0;
    bool was = false;
    // 5.6 s from the restart takes in the third pulse and stops well before the fourth at 7.6 s.
    for (int i = 0; i < 560; ++i) {
        Frame(0.01f, false);
        if (button->btnPressed && !was) ++presses;
        was = button->btnPressed;
    }
    // One loop pulses at 1.0, 3.2 and 5.4 s; a second one beside it would double that.
    EXPECT_EQ(presses, 3);
}

TEST_F(UIButtonTest, DisablingTheComponentStopsTheBreathing) {
    button->autoScale = true;
    button->UpdateButton();
    // Only the component is switched off. The object stays active, so this path differs from
    // hiding the button.
    button->SetEnabled(false);
    EXPECT_FALSE(button->autoScaleChecking);
    // Long enough to cover the pulses that would have come at 1.0 and 3.2 s.
    Run(4.0f);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    button->SetEnabled(true);
    Run(1.05f);
    EXPECT_LT(Scale(), 1.0f) << "enabling starts it anew, 1 s later";
}

TEST_F(UIButtonTest, EnableScalerPopsFrom90PercentEachTimeItIsShown) {
    RectTransform* panel = RectTransform::Create("Panel", canvas);
    panel->gameObject()->AddComponent<game::EnableScaler>();
    // The first round leaves the panel at full size, so finding 0.9 again in the second proves
    // that each showing restarts the pop.
    for (int round = 0; round < 2; ++round) {
        panel->gameObject()->SetActive(false);
        panel->gameObject()->SetActive(true);
        EXPECT_FLOAT_EQ(panel->localScale().x, 0.9f);
        Time::timeScale = 0;
        float maxScale = 0;
        for (int i = 0; i < 50; ++i) {
            Engine::Step(0.01);
            // The overshoot lies between the frames at 0.9 and 1.0, so the largest value has to be
            // collected on the way.
            maxScale = std::max(maxScale, panel->localScale().x);
        }
        EXPECT_GT(maxScale, 1.0f) << "back ease overshoots";
        EXPECT_FLOAT_EQ(panel->localScale().x, 1.0f) << "full size in 0.5 s";
    }
}

}  // namespace
