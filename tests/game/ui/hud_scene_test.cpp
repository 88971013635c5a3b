// The hud demo scene as authored: its links resolve and its script plays the counter, the kills,
// praise, the coins and the settings strip in order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/content.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/prefs/player_prefs.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/economy/ui_currency_node2.h"
#include "game/flow/ui_connector.h"
#include "game/ui/ui_button.h"
#include "game/ui/ui_game_menu.h"
#include "game/ui/ui_happy_text.h"
#include "game/ui/ui_settings.h"
#include "kitbag/support/kitbag_fixture.h"

namespace {

using namespace engine;

// Loads the real content, opens the "hud" scene and then only steps the engine, so what changes on
// screen comes from the scene itself and not from calls in the test. The test stops at rising
// level times and reads labels, alphas, active flags and the stored coins at each stop. The stops
// share one clock and one run of the scene, so they can't be reordered or taken alone.
class HudSceneTest : public kitbag_test::KitbagTest {
protected:
    void SetUp() override {
        KitbagTest::SetUp();
        std::vector<ContentError> errors;
        ASSERT_TRUE(Content::Initialize(errors));
        std::string error;
        ASSERT_TRUE(SceneManager::LoadSceneNow("hud", LoadSceneMode::Single, error)) << error;
    }
    void TearDown() override {
        SceneManager::SetSceneResolver({});
        KitbagTest::TearDown();
    }
    // The argument is a point on the level clock, not a duration: after RunTo(0.6f), RunTo(1.0f)
    // runs about 0.4 s more, and a time already passed runs no step.
    static void RunTo(float seconds) {
        while (Time::timeSinceLevelLoad < seconds) Engine::Step();
    }
};

TEST_F(HudSceneTest, ScriptPlaysKillsPraiseCoinsAndSettingsInOrder) {
    game::UIGameMenu* menu = game::UIConnector::GetGameMenu().Get();
    ASSERT_NE(menu, nullptr) << "the registry knows the HUD";
    auto* settings = FindObjectOfType<game::UISettings>();
    ASSERT_NE(settings, nullptr);
    game::UIHappyText* happy = menu->happyText.Get();
    ASSERT_NE(happy, nullptr);
    EXPECT_EQ(menu->levelLabel->text, "LEVEL 1");

    RunTo(0.6f);
    EXPECT_FLOAT_EQ(menu->canvasGroup->alpha, 1.0f);
    EXPECT_EQ(menu->killsAmount->text, "3");
    EXPECT_GT(menu->alpha, 0.9f) << "first level: the hint shows";

    RunTo(1.0f);
    EXPECT_EQ(menu->killsAmount->text, "2");
    EXPECT_EQ(PlayerPrefs::GetInt("kCurCoins"), 6) << "stored when the coins take off";
    int praising = 0;
    for (const auto& t : happy->texts) praising += t->enabled();
    EXPECT_EQ(praising, 1);

    RunTo(2.5f);
    EXPECT_EQ(menu->killsAmount->text, "0");
    // The stored figure is a running total, 6 at 1.0 s and 6 + 12 + 5 = 23 here, which the coin
    // label must match at 5.0 s.
    EXPECT_EQ(PlayerPrefs::GetInt("kCurCoins"), 6 + 12 + 5);
    // The count already reads 0 but the check mark is still hidden; it has to be up by 3.4 s.
    EXPECT_FALSE(menu->killsCheck->gameObject()->activeSelf());
    RunTo(3.4f);
    EXPECT_TRUE(menu->killsCheck->gameObject()->activeSelf());
    EXPECT_TRUE(settings->settingsOpened);
    EXPECT_TRUE(settings->soundBtn->gameObject()->activeSelf());

    RunTo(5.0f);
    EXPECT_FALSE(settings->settingsOpened);
    EXPECT_FALSE(settings->soundBtn->gameObject()->activeSelf());
    EXPECT_EQ(menu->currencyNode->currencyCountText->text, "23");
    RunTo(5.6f);
    EXPECT_EQ(menu->alpha, 0.0f) << "the finger held at 5.2 s hides the hint";
}

}  // namespace
