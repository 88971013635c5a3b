// The three levels played from their recorded touches, the way a player goes through them: the
// menu (from the second level on), the start press, the strikes, the end point, the results and a
// tap on Next, then the next level's menu; and a run into a cone that ends on the death screen
// and a restart straight into play. Each run checks the events file and the stored preferences.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/content.h"
#include "engine/core/screen.h"
#include "engine/input/input.h"
#include "engine/input/input_replay.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/text.h"
#include "game/enemies/kills_manager.h"
#include "game/flow/save_point.h"
#include "game/flow/level_flow_scene_support.h"
#include "game/ui/ui_death_screen.h"
#include "game/ui/ui_end_node.h"
#include "game/ui/ui_game_menu.h"
#include "game/ui/ui_main_menu.h"

namespace {

using namespace game;

class LevelReplayTest : public flow_test::LevelSceneTest {
protected:
    void SetUp() override {
        LevelSceneTest::SetUp();
        engine::Screen::SetResolution(540, 960);
        // Touches reach the canvases as the app wires them.
        engine::EventSystem::SetPointerSource([](std::vector<engine::PointerSample>& out) {
            out.clear();
            for (const engine::Touch& t : engine::Input::touches())
                out.push_back({t.fingerId, t.position,
                               t.phase != engine::TouchPhase::Ended &&
                                   t.phase != engine::TouchPhase::Canceled});
        });
    }
    void TearDown() override {
        engine::InputReplay::Stop();
        engine::Input::multiTouchEnabled = true;
        LevelSceneTest::TearDown();
    }
    static void Play(const std::string& replay) {
        std::string error;
        auto timeline = engine::InputTimeline::Load(engine::Content::FullPath(replay), error);
        ASSERT_TRUE(timeline) << error;
        engine::InputReplay::Start(std::move(*timeline));
    }
    // A finger down and up at a screen point, over two frames.
    static void Tap(float x, float y) {
        using T = engine::InputEvent::Type;
        engine::Input::QueueEvent(engine::InputEvent::Touch(T::TouchDown, 0, {x, y}));
        engine::Engine::Step();
        engine::Input::QueueEvent(engine::InputEvent::Touch(T::TouchUp, 0, {x, y}));
        engine::Engine::Step();
        engine::Engine::Step();
    }
};

struct LevelRun {
    const char* scene;
    int levelN;
    const char* replay;
    const char* nextScene;  // the levels cycle through entries 1 and up after the last
};

class LevelReplayFinish : public LevelReplayTest, public ::testing::WithParamInterface<LevelRun> {};

TEST_P(LevelReplayFinish, StartStrikeFinishNextAndTheNextMenu) {
    const LevelRun run = GetParam();
    engine::PlayerPrefs::SetInt("kCurCoins", 7);
    Enter(run.scene, run.levelN, true);
    Play(run.replay);
    // The menu waits for the press, except on the first level.
    UIMainMenu* menu = engine::FindObjectOfType<UIMainMenu>();
    EXPECT_EQ(menu != nullptr, run.levelN > 0);
    EXPECT_EQ(GameController::instance()->gameStarted, run.levelN == 0);

    if (run.levelN == 0) {
        // The first level's hold hint fades while the finger is down.
        RunFor(1.0f);
        EXPECT_TRUE(UIConnector::GetGameMenu()->hideTutor);
        EXPECT_LT(UIConnector::GetGameMenu()->alpha, 0.05f);
    }
    // A minute: a good run of any level takes well under the longest a level may take.
    RunUntil([] { return !Runner() || UIConnector::GetEndNode()->IsRevealed() || Runner()->dead; },
             60 * 60);
    ASSERT_TRUE(Runner() && !Runner()->dead) << run.scene << ": the recorded run was shot";
    ASSERT_TRUE(UIConnector::GetEndNode()->IsRevealed()) << run.scene << ": never finished";

    const int kills = KillsManager::instance()->GetKills();
    EXPECT_GE(kills, 1) << "the run strikes";
    const auto completed = EventsNamed("level_completed");
    ASSERT_EQ(completed.size(), 1u);
    EXPECT_EQ(completed[0]["level"], run.levelN + 1);
    EXPECT_EQ(completed[0]["score"], kills);
    const auto startedBefore = EventsNamed("level_started");
    EXPECT_EQ(startedBefore.size(), run.levelN > 0 ? 1u : 0u);
    if (run.levelN > 0) {
        EXPECT_EQ(startedBefore[0]["level"], run.levelN + 1);
    }
    EXPECT_EQ(engine::PlayerPrefs::GetInt("LevelN_intPrefs", -1), run.levelN + 1);
    EXPECT_GT(engine::PlayerPrefs::GetInt("kCurCoins", 0), 7) << "the strikes' coins are kept";
    const int coins = engine::PlayerPrefs::GetInt("kCurCoins", 0);
    if (SavePoint* save = engine::FindObjectOfType<SavePoint>()) {
        EXPECT_TRUE(save->IsActive()) << "the route passes the save point";
    }

    // Next sits at the bottom middle of the screen, tapped once the recorded finger is up.
    RunUntil([] { return engine::InputReplay::IsFinished() && engine::Input::touchCount() == 0; });
    Tap(270, 165);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), run.nextScene);
    UIMainMenu* nextMenu = engine::FindObjectOfType<UIMainMenu>();
    ASSERT_NE(nextMenu, nullptr) << "the next level opens on its menu";
    EXPECT_EQ(nextMenu->levelLabel->text, "LEVEL " + std::to_string(run.levelN + 2));
    EXPECT_FALSE(GameController::instance()->gameStarted);
    const auto started = EventsNamed("level_started");
    ASSERT_FALSE(started.empty());
    EXPECT_EQ(started.back()["level"], run.levelN + 2);
    EXPECT_EQ(EventsNamed("level_completed").size(), 1u);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("LevelN_intPrefs", -1), run.levelN + 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("HasMenu_boolPrefs", -1), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("kCurCoins", 0), coins);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelReplayFinish,
                         ::testing::Values(LevelRun{"level0", 0, "replays/level0.jsonl", "level1"},
                                           LevelRun{"level1", 1, "replays/level1.jsonl", "level2"},
                                           LevelRun{"level2", 2, "replays/level2.jsonl", "level3"}),
                         [](const auto& info) { return std::string(info.param.scene); });

TEST_F(LevelReplayTest, ARunIntoAConeEndsOnTheDeathScreenAndRestartsIntoPlay) {
    Enter("level3", 2, true);
    Play("replays/level3_death.jsonl");
    RunUntil([] { return Runner() && Runner()->dead; }, 60 * 10);
    ASSERT_TRUE(Runner() && Runner()->dead) << "the guard facing the right lane shoots";
    EXPECT_TRUE(UIConnector::GetDeathScreen()->IsShowing());
    const int kills = KillsManager::instance()->GetKills();

    RunUntil([this] { return !EventsNamed("level_failed").empty(); }, 60 * 10);
    const auto failed = EventsNamed("level_failed");
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0]["level"], 3);
    EXPECT_EQ(failed[0]["score"], kills);
    engine::InputReplay::Stop();
    engine::Engine::Step();
    engine::Engine::Step();

    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "level3");
    EXPECT_TRUE(GameController::instance()->gameStarted) << "no menu after a death";
    EXPECT_EQ(engine::FindObjectOfType<UIMainMenu>(), nullptr);
    EXPECT_FALSE(Runner()->dead);
    EXPECT_FALSE(UIConnector::GetDeathScreen()->IsShowing());
    EXPECT_EQ(KillsManager::instance()->GetKills(), 0) << "a fresh attempt";
    EXPECT_EQ(engine::PlayerPrefs::GetInt("LevelN_intPrefs", -1), 2) << "the level is not advanced";
    EXPECT_EQ(engine::PlayerPrefs::GetInt("HasMenu_boolPrefs", -1), 0);
    EXPECT_TRUE(EventsNamed("level_completed").empty());
    EXPECT_EQ(EventsNamed("level_started").size(), 1u) << "only the menu's report";
}

}  // namespace
