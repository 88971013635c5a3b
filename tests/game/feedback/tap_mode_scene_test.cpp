// The hold-free mode on a real level: the menu's controls swapper picks it, the level's controls
// follow at once, and the choice is still there when the level loads again.
#include <gtest/gtest.h>

#include "../flow/level_flow_scene_support.h"
#include "engine/prefs/player_prefs.h"
#include "game/player/player_controls2.h"
#include "game/ui/controls_swapper.h"

namespace {

using game::ControlsSwapper;
using game::PlayerControls2;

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

}  // namespace
