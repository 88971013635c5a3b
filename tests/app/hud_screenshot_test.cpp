// The hud scene drawn at a phone's and a tablet's shape: its counter text and its icons' colours
// are where the layout puts them, read back from the rendered frame.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/engine_wiring.h"
#include "engine/core/content.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/scene_manager.h"
#include "engine/core/screen.h"
#include "engine/platform/platform.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/render_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "support/offscreen_fixture.h"

namespace {

using namespace engine;

using testing_support::Rgb;

class HudScreenshotTest : public testing_support::OffscreenTest {
protected:
    void TearDown() override {
        Platform::Close();
        SceneManager::SetSceneResolver({});
        OffscreenTest::TearDown();
    }
    // Runs the scene's script afresh to `frames` at that screen size and draws the last frame.
    void Render(int width, int height, int frames) {
        Screen::SetResolution(width, height);
        PlayerPrefs::DeleteAll();
        Random::InitState(7);
        std::string error;
        EXPECT_TRUE(SceneManager::LoadSceneNow("hud", LoadSceneMode::Single, error)) << error;
        RenderSystem::drawing = false;
        for (int i = 0; i + 1 < frames; ++i) Engine::Step();
        RenderSystem::drawing = true;
        Engine::Step();
        EXPECT_TRUE(RenderSystem::ReadPixels(pixels, w, h));
        EXPECT_EQ(w, width);
    }
    // Counts near-white and dark pixels inside an object's rect.
    void Inks(const char* object, int& white, int& dark) const {
        white = dark = 0;
        GameObject* go = GameObject::Find(object);
        ASSERT_NE(go, nullptr);
        auto c = static_cast<RectTransform*>(go->transform())->GetWorldCorners();
        for (int y = static_cast<int>(c[0].y); y < static_cast<int>(c[2].y); ++y)
            for (int x = static_cast<int>(c[0].x); x < static_cast<int>(c[2].x); ++x) {
                Rgb p = Pixel(x, y);
                if (p.r > 235 && p.g > 235 && p.b > 235) ++white;
                if (p.r < 60 && p.g < 60 && p.b < 80) ++dark;
            }
    }
};

TEST_F(HudScreenshotTest, CounterTextAndIconColoursSitInTheirPlaces) {
    if (!OpenContext()) GTEST_SKIP() << "no offscreen GL here";
    struct Size {
        int width, height;
    };
    // A phone (the reference shape) and a 4:3 tablet held upright.
    for (Size s : {Size{1080, 1920}, Size{1200, 1600}}) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
        // 3.35 s in: all three guards down, check mark in, coins counted, the strip open.
        Render(s.width, s.height, 201);
        // Reference units to pixels (the scaler matches width and height half and half).
        const float scale = std::sqrt(s.width / 1080.0f * (s.height / 1920.0f));

        // The coin counter: gold icon, and white digits with a dark outline on the dark pill.
        Text* coins = nullptr;
        for (Text* t : FindObjectsOfType<Text>())
            if (t->gameObject()->transform()->parent()->gameObject()->name == "Panel") coins = t;
        ASSERT_NE(coins, nullptr);
        EXPECT_EQ(coins->text, "23");
        int white = 0, dark = 0;
        Inks("Panel", white, dark);
        EXPECT_GT(white, 300 * scale * scale) << "the digits";
        EXPECT_GT(dark, 300 * scale * scale) << "their outline";
        // The coin's face, beside its "$" (the icon is centred at 56 of the panel's 290).
        Rgb gold = At("Panel", 0.26f, 0.5f);
        EXPECT_GT(gold.r, 220);
        EXPECT_GT(gold.g, 160);
        EXPECT_LT(gold.b, 110);

        // The kills panel: the red target, then the green check where the number was.
        Rgb red = At("Kills", 58.0f / 260, 0.5f + 0.31f * 80 / 104);
        EXPECT_GT(red.r, 200);
        EXPECT_LT(red.g, 110);
        Rgb green = At("Check", 0.5f, 0.85f);
        EXPECT_GT(green.g, green.r + 60);
        EXPECT_GT(green.g, green.b + 40);

        // The orange gear button and the open strip's sound button below it.
        Rgb orange = At("Gear Button", 0.5f, 0.08f);
        EXPECT_GT(orange.r, 220);
        EXPECT_GT(orange.g, 120);
        EXPECT_LT(orange.b, 80);
        Rgb blue = At("Sound Button", 0.5f, 0.25f);
        EXPECT_GT(blue.b, 200);
        EXPECT_LT(blue.r, 60);
    }
}

}  // namespace
