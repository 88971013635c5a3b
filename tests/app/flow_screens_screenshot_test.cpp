// The level template's screens drawn on a real level at a phone's size and at half of it: the
// menu's progress points, the results' Next button, the death title and the pause panel's buttons
// are where the layout puts them, read back from the rendered frame.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/engine_wiring.h"
#include "engine/core/content.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/platform/platform.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/render_system.h"
#include "engine/ui/rect_transform.h"
#include "game/flow/end_point.h"
#include "game/flow/game_controller.h"
#include "game/player/character.h"
#include "game/ui/ui_pause_screen.h"
#include "support/offscreen_fixture.h"

namespace {

using namespace engine;

using testing_support::Rgb;

class FlowScreensScreenshot : public testing_support::OffscreenTest {
protected:
    void TearDown() override {
        // The offscreen context stays for the suites after this one: a second context made in
        // one process does not draw.
        RenderSystem::drawing = true;
        SceneManager::SetSceneResolver({});
        OffscreenTest::TearDown();
    }
    void Enter(const std::string& scene, int levelN, bool withMenu) {
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetInt("LevelN_intPrefs", levelN);
        PlayerPrefs::SetInt("HasMenu_boolPrefs", withMenu ? 1 : 0);
        std::string error;
        ASSERT_TRUE(SceneManager::LoadSceneNow(scene, LoadSceneMode::Single, error)) << error;
        RenderSystem::drawing = false;
        Engine::Step();
    }
    void RunFor(float seconds) {
        const double until = Time::unscaledTime + seconds;
        while (Time::unscaledTime < until) Engine::Step();
    }
    void Draw() {
        RenderSystem::drawing = true;
        Engine::Step();
        RenderSystem::drawing = false;
        ASSERT_TRUE(RenderSystem::ReadPixels(pixels, w, h));
    }
    // Near-white pixels inside an object's rect.
    int White(const char* object) const {
        GameObject* go = GameObject::Find(object);
        if (!go) return 0;
        auto c = static_cast<RectTransform*>(go->transform())->GetWorldCorners();
        int n = 0;
        for (int y = static_cast<int>(c[0].y); y < static_cast<int>(c[2].y); ++y)
            for (int x = static_cast<int>(c[0].x); x < static_cast<int>(c[2].x); ++x) {
                const size_t i = (static_cast<size_t>(h - 1 - y) * w + x) * 4;
                n += pixels[i] > 230 && pixels[i + 1] > 230 && pixels[i + 2] > 230;
            }
        return n;
    }
    static bool Green(Rgb p) { return p.g > 170 && p.r < 120 && p.b < 150; }
};

TEST_F(FlowScreensScreenshot, MenuResultsDeathAndPauseDrawWhereTheLayoutPutsThem) {
    if (!OpenContext()) GTEST_SKIP() << "no offscreen GL here";
    for (auto [width, height] : {std::pair{1080, 1920}, std::pair{540, 960}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        Screen::SetResolution(width, height);
        const float area = width / 1080.0f * (height / 1920.0f);

        // The menu on level 13: two passed points in green, the third is the bright next one.
        Enter("level2", 12, true);
        RunFor(1.5f);
        Draw();
        EXPECT_TRUE(Green(At("Point", 0.5f, 0.8f))) << "the first point is passed";
        EXPECT_GT(White("Menu Level"), 2000 * area) << "the caption reads";

        // The results after the end point, once the reveal is over.
        game::Character* runner = game::GameController::instance()->player.Get();
        game::GameController::instance()->gameStarted = true;
        FindObjectOfType<game::EndPoint>()->OnTriggerEnter(
            runner->gameObject()->GetComponent<Collider>());
        RunFor(3.5f);
        Draw();
        EXPECT_TRUE(Green(At("Next Button", 0.1f, 0.5f))) << "Next is drawn in full";
        EXPECT_GT(White("Next Button"), 1500 * area) << "its label";

        // The death screen's title, once it has faded in.
        Enter("level3", 2, false);
        RunFor(0.3f);
        game::GameController::instance()->player->Death(Vector3(0, 0, -1), true);
        RunFor(1.0f);
        Draw();
        EXPECT_GT(White("Title"), 4000 * area) << "BUSTED! reads";

        // The pause panel over a frozen level.
        Enter("level2", 1, false);
        RunFor(0.3f);
        game::UIPauseKeys* keys = FindObjectOfType<game::UIPauseKeys>();
        ASSERT_NE(keys, nullptr);
        keys->pauseScreen->Appear();
        RunFor(0.8f);
        Draw();
        EXPECT_TRUE(Green(At("Resume Button", 0.1f, 0.5f)));
        EXPECT_GT(White("Resume Button"), 1500 * area);
    }
}

}  // namespace
