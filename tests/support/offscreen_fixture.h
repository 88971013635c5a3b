// For the app's screenshot tests: a fresh preferences folder per test, opening the one offscreen
// context and reading the drawn frame.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/engine_wiring.h"
#include "engine/core/content.h"
#include "engine/core/game_object.h"
#include "engine/platform/platform.h"
#include "engine/prefs/player_prefs.h"
#include "engine/ui/rect_transform.h"
#include "support/engine_fixture.h"
#include "support/temp_folder.h"

namespace testing_support {

struct Rgb {
    int r, g, b;
};

class OffscreenTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(engine::PlayerPrefs::Open(folder));
    }
    // After the engine is reset, so nothing writes to the folder once it is gone.
    void TearDown() override {
        EngineTest::TearDown();
        engine::PlayerPrefs::Close();
    }
    // Loads the content, wires the engine and opens the offscreen context. False (the test
    // skips) on a machine without one, which must say so with HUSHRUN_NO_GL=1.
    bool OpenContext() {
        std::vector<engine::ContentError> errors;
        EXPECT_TRUE(engine::Content::Initialize(errors));
        app::WireEngine();
        std::string error;
        if (engine::Platform::OpenOffscreen(error)) return true;
        const char* noGl = std::getenv("HUSHRUN_NO_GL");
        EXPECT_TRUE(noGl && std::string(noGl) == "1") << error;
        return false;
    }
    // The pixel at screen point (x, y), y up, of the frame read into `pixels`.
    Rgb Pixel(int x, int y) const {
        const int row = h - 1 - y;  // read back from the top
        const size_t i = (static_cast<size_t>(row) * w + x) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }
    // The pixel at (u, v) across an object's rect (0..1, v up).
    Rgb At(const char* object, float u, float v) const {
        engine::GameObject* go = engine::GameObject::Find(object);
        EXPECT_NE(go, nullptr) << object;
        if (!go) return {0, 0, 0};
        auto c = static_cast<engine::RectTransform*>(go->transform())->GetWorldCorners();
        const float x = c[0].x + (c[2].x - c[0].x) * u;
        const float y = c[0].y + (c[2].y - c[0].y) * v;
        return Pixel(static_cast<int>(x), static_cast<int>(y));
    }

    TempFolder temp_{"shot"};
    const std::string folder{temp_.path};
    std::vector<uint8_t> pixels;
    int w = 0, h = 0;
};

}  // namespace testing_support
