// Shared by the screen suites: a portrait phone screen (1080 x 1920) with a screen-overlay canvas
// scaled for it, and the default 540 x 960 screen back afterwards.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "kitbag/support/kitbag_fixture.h"

namespace game_test {

// The phone screen for as long as it lives.
struct PhoneScreen {
    PhoneScreen() {
        engine::Screen::width = 1080;
        engine::Screen::height = 1920;
    }
    ~PhoneScreen() {
        engine::Screen::width = 540;
        engine::Screen::height = 960;
    }
    PhoneScreen(const PhoneScreen&) = delete;
    PhoneScreen& operator=(const PhoneScreen&) = delete;
};

// A root canvas scaled for the phone screen, in the active scene.
inline engine::RectTransform* MakePhoneCanvas() {
    engine::RectTransform* canvas = engine::RectTransform::Create("Canvas");
    canvas->gameObject()->AddComponent<engine::Canvas>();
    canvas->gameObject()->AddComponent<engine::CanvasScaler>()->referenceResolution = {1080, 1920};
    return canvas;
}

// The framework fixture on the phone screen, in scene "a", with the canvas.
class PhoneCanvasTest : public kitbag_test::KitbagTest {
protected:
    void SetUp() override {
        KitbagTest::SetUp();
        Enter("a");
        canvas = MakePhoneCanvas();
    }

    engine::RectTransform* canvas = nullptr;

private:
    PhoneScreen screen_;
};

}  // namespace game_test
