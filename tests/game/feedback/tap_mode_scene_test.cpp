// The hold-free mode on a real level: the menu's controls swapper picks it, the level's controls
// follow at once, and the choice is still there when the level loads again.
#include <gtest/gtest.h>

#include "../flow/level_flow_scene_support.h"
#include "engine/prefs/player_prefs.h"
#include "game/player/player_controls2.h"
#include "engine/ui/text.h"
#include "game/ui/controls_swapper.h"
#include "game/ui/ui_game_menu.h"
#include "game/ui/ui_main_menu.h"

namespace {

using game::ControlsSwapper;
using game::PlayerControls2;
using game::UIGameMenu;
using game::UIMainMenu;

class TapModeScene : public flow_test::LevelSceneTest {};

TEST_F(TapModeScene, TheSwapperPicksTapModeForTheControlsAndTheChoiceSurvivesAReload) {
    Enter("level1", 1);
    auto* swapper = flow_test::FindIncludingInactive<ControlsSwapper>();
    auto* controls = flow_test::FindIncludingInactive<PlayerControls2>();
    ASSERT_NE(swapper, nullptr);
    ASSERT_NE(controls, nullptr);
    EXPECT_TRUE(controls->repushToContinue.Value()) << "hold to run on a first start";

    swapper->ModeSwitch();
    EXPECT_FALSE(controls->repushToContinue.Value()) << "the controls read the swapper's flag";

    Enter("level1", 1);
    controls = flow_test::FindIncludingInactive<PlayerControls2>();
    swapper = flow_test::FindIncludingInactive<ControlsSwapper>();
    ASSERT_NE(controls, nullptr);
    EXPECT_FALSE(controls->repushToContinue.Value()) << "the choice persists";
    // And back: hold mode persists the same way.
    swapper->ModeSwitch();
    Enter("level1", 1);
    EXPECT_TRUE(flow_test::FindIncludingInactive<PlayerControls2>()->repushToContinue.Value());
}

// The first level's hint names the gesture the controls expect, and follows a swap at once.
TEST_F(TapModeScene, TheHudHintReadsTapToRunInTapModeAndHoldToRunInHoldMode) {
    Enter("level0", 0);
    auto* swapper = flow_test::FindIncludingInactive<ControlsSwapper>();
    auto* hud = flow_test::FindIncludingInactive<UIGameMenu>();
    ASSERT_NE(swapper, nullptr);
    ASSERT_NE(hud, nullptr);
    ASSERT_NE(hud->holdLabel.Get(), nullptr);
    EXPECT_EQ(hud->holdLabel->text, "HOLD TO RUN");

    swapper->ModeSwitch();
    engine::Engine::Step();
    EXPECT_EQ(hud->holdLabel->text, "TAP TO RUN");
    swapper->ModeSwitch();
    engine::Engine::Step();
    EXPECT_EQ(hud->holdLabel->text, "HOLD TO RUN");

    // Loaded in tap mode: the hint reads so from its first frame.
    swapper->ModeSwitch();
    Enter("level0", 0);
    hud = flow_test::FindIncludingInactive<UIGameMenu>();
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(hud->holdLabel->text, "TAP TO RUN");
    flow_test::FindIncludingInactive<ControlsSwapper>()->ModeSwitch();  // leave hold mode stored
}

// The main menu's hint names the gesture too: "TAP TO PLAY" in tap mode, its authored text in
// hold mode, following a swap from the menu's own swapper at once.
TEST_F(TapModeScene, TheMenuHintFollowsTheControlModeLikeTheHuds) {
    Enter("level1", 1);
    auto* swapper = flow_test::FindIncludingInactive<ControlsSwapper>();
    auto* menu = flow_test::FindIncludingInactive<UIMainMenu>();
    ASSERT_NE(swapper, nullptr);
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(menu->holdLabel.Get(), nullptr);
    engine::Engine::Step();
    ASSERT_TRUE(menu->gameObject()->activeInHierarchy())
        << "a level entered with its menu shows it";
    EXPECT_EQ(menu->holdLabel->text, "HOLD TO PLAY");

    swapper->ModeSwitch();
    engine::Engine::Step();
    EXPECT_EQ(menu->holdLabel->text, "TAP TO PLAY");
    swapper->ModeSwitch();
    engine::Engine::Step();
    EXPECT_EQ(menu->holdLabel->text, "HOLD TO PLAY");

    // Loaded in tap mode: the menu reads so from its first frame.
    swapper->ModeSwitch();
    Enter("level1", 1);
    menu = flow_test::FindIncludingInactive<UIMainMenu>();
    ASSERT_NE(menu, nullptr);
    engine::Engine::Step();
    EXPECT_EQ(menu->holdLabel->text, "TAP TO PLAY");
    flow_test::FindIncludingInactive<ControlsSwapper>()->ModeSwitch();  // leave hold mode stored
}

}  // namespace
