// A button is heard when the player presses it: once per press, not for the breathing loop's
// own presses, and not when the button does not take presses.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/feedback/game_events.h"
#include "game/ui/ui_button.h"
#include "game/support/phone_canvas_fixture.h"
#include "support/engine_fixture.h"

namespace {

using namespace engine;

// Builds one UIButton on a canvas, counts its ButtonPressed events through a listener and drives
// it with a made-up pointer. SetUp registers the listener and steps the engine once, so the button
// exists for a frame before a test body runs. Run then installs a pointer source and advances
// time, so a player's press is a Run with down true followed by one with down false. The listener
// captures the fixture, which is why TearDown removes it before the base teardown.
class ButtonSoundTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RectTransform* canvas = game_test::MakePhoneCanvas();
        RectTransform* rt = RectTransform::Create("Button", canvas);
        rt->SetSizeDelta({300, 150});
        rt->gameObject()->AddComponent<Image>();
        button = rt->gameObject()->AddComponent<game::UIButton>();
        button->scaleObjects = {rt};
        listener = game::GameEvents::ButtonPressed.AddListener([this] { ++presses; });
        Engine::Step();
    }
    void TearDown() override {
        game::GameEvents::ButtonPressed.RemoveListener(listener);
        EngineTest::TearDown();
    }
    void Run(float seconds, bool down) {
        // Captures down by value, so the source does not depend on this call's stack frame.
        EventSystem::SetPointerSource([down](std::vector<PointerSample>& out) {
            out.push_back({0, {540, 960}, down});
        });
        // The 1e-4 slack keeps float rounding from adding a frame: 0.3 s gives 30 steps.
        for (float t = 0; t < seconds - 1e-4f; t += 0.01f) Engine::Step(0.01f);
    }

    game::UIButton* button = nullptr;
    int presses = 0;
    ListenerId listener;
    game_test::PhoneScreen screen_;
};

TEST_F(ButtonSoundTest, APressIsHeardOnceTheBreathingLoopNever) {
    button->autoScale = true;
    button->UpdateButton();
    Run(5.0f, false);  // two breaths, no player
    EXPECT_EQ(presses, 0);
    Run(0.3f, true);
    Run(0.3f, false);
    EXPECT_EQ(presses, 1);
}

TEST_F(ButtonSoundTest, AButtonThatTakesNoPressIsSilent) {
    button->interactable = false;
    Run(0.3f, true);
    Run(0.3f, false);
    EXPECT_EQ(presses, 0);
}

}  // namespace
