// Entering levels: the level-number-to-scene table, the menu flag, the start scene's wait for the
// publisher SDK, and the remote configuration read at start-up.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/project_settings.h"
#include "engine/core/scene_manager.h"
#include "engine/prefs/player_prefs.h"
#include "game/flow/game_start.h"
#include "game/flow/game_start_custom.h"
#include "game/flow/level_loader.h"
#include "game/services/remote_config_initter.h"
#include "game/services/sdk/publisher_sdk.h"
#include "kitbag/support/kitbag_fixture.h"
#include "kitbag/variables/boolean_variable.h"
#include "kitbag/variables/integer_variable.h"

namespace {

using namespace game;

// Entry 0 serves level 0 alone; higher levels cycle through the rest as 1 + (level - 1) % (count -
// 1). Level 8 of 5 gives 1 + 7 % 4 = 4, and level 9 wraps to 1 + 8 % 4 = 1. A list of one would
// divide by zero there, so it answers 0. A negative level also gives 0, and an empty list gives
// -1.
TEST(LevelLoaderMapping, LevelNumbersCycleThroughEntriesOneAndUp) {
    struct Case {
        int level, count, index;
    };
    const Case cases[] = {
        {0, 5, 0},
        {1, 5, 1},
        {4, 5, 4},
        {5, 5, 1},
        {6, 5, 2},
        {8, 5, 4},
        {9, 5, 1},
        {0, 1, 0},
        {0, 2, 0},
        {1, 2, 1},
        {2, 2, 1},
        {17, 2, 1},
        // Lists that cannot serve the number: the fallbacks.
        {3, 1, 0},
        {-2, 5, 0},
        {0, 0, -1},
        {4, 0, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LevelLoader::SceneIndexFor(c.level, c.count), c.index)
            << "level " << c.level << " of " << c.count;
}

class LevelFlowTest : public kitbag_test::KitbagTest {
protected:
    void SetUp() override {
        // Empty stand-ins under paths of their own: a factory outlives the test, and later suites
        // load the real level files.
        KitbagTest::SetUp();
        // Build indices count the start scene as 0, while the loader's own list holds levels
        // alone. The same level1 is therefore build index 1 but loader entry 0.
        engine::SceneManager::SetBuildList({{"start", "scenes/start.json"},
                                            {"level1", "flowtest/level1.json"},
                                            {"level2", "flowtest/level2.json"},
                                            {"level3", "flowtest/level3.json"}});
        for (const char* p :
             {"flowtest/level1.json", "flowtest/level2.json", "flowtest/level3.json"})
            engine::SceneManager::RegisterSceneFactory(p, [](engine::Scene) {});
        levelN.name = "LevelN";
        hasMenu.name = "HasMenu";
        for (const char* p :
             {"flowtest/level1.json", "flowtest/level2.json", "flowtest/level3.json"})
            loader.scenes.push_back({p});
        // Switches the reference from its constant to the fixture's variable, so a test steers the
        // loader by changing levelN.
        loader.levelN.useMode = kitbag::VariableReference::UseMode::useVariable;
        loader.levelN.variable = &levelN;
        loader.hasMenu.useMode = kitbag::VariableReference::UseMode::useVariable;
        loader.hasMenu.variable = &hasMenu;
        auto& app = engine::ProjectSettings::Current().app;
        app["sdkAppKey"] = "hushrun";
        app["sdkAttributionKey"] = "0123456789ABCDEFGHIJKLMNOPQRSTUV";
    }
    void TearDown() override {
        // The SDK is reached through static calls and would stay initialised for the next test,
        // which may depend on it not being ready.
        PublisherSdk::Shutdown();
        KitbagTest::TearDown();
    }
    // Declared before the loader, which keeps pointers to both variables. Members are destroyed in
    // reverse order, so the pointers stay valid for the loader's whole life.
    kitbag::IntegerVariable levelN;
    kitbag::BooleanVariable hasMenu;
    LevelLoader loader;
};

TEST_F(LevelFlowTest, LoadCurrentLevelLoadsTheMappedSceneAndSetsTheMenuFlag) {
    struct Case {
        int level;
        const char* scene;
    };
    // With three entries, level 3 wraps to 1 + 2 % 2 = 1, which is level2, and level 4 goes to 1 +
    // 3 % 2 = 2, which is level3.
    for (Case c : {Case{0, "level1"}, Case{2, "level3"}, Case{3, "level2"}, Case{4, "level3"}}) {
        levelN.SetValue(c.level);
        // Cleared on each pass, so a flag left over from the pass before cannot satisfy the check.
        hasMenu.SetValue(false);
        loader.LoadCurrentLevel();
        // Looked at before the engine steps: the call sets the flag itself, while the scene change
        // waits for the next frame.
        EXPECT_TRUE(hasMenu.Value()) << "set before the load";
        engine::Engine::Step();
        EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), c.scene) << "level " << c.level;
    }
}

TEST_F(LevelFlowTest, StartSceneWaitsFrameByFrameForTheSdk) {
    engine::SceneManager::RegisterSceneFactory("scenes/start.json", [this](engine::Scene s) {
        engine::GameObject::Create("Start", s)->AddComponent<GameStartCustom>()->levelLoader =
            &loader;
    });
    // Every scene change puts variables back to their defaults (or stored values).
    levelN._defaultValue = 1;
    PublisherSdkConfig config;
    config.appKey = "hushrun";
    config.attributionApiKey = "0123456789ABCDEFGHIJKLMNOPQRSTUV";
    config.initDelaySeconds = 0.25f;
    PublisherSdk::Init(config);
    Enter("start");
    int frames = 0;
    // The limit of 60 frames ends the loop if the start scene never leaves; the checks below then
    // fail and the test does not hang.
    while (engine::SceneManager::GetActiveScene().name() == "start" && frames < 60) {
        // At 0.05 s a frame, the 0.25 s delay takes 5 frames, and noticing it and loading take up
        // to two more, hence the range of 5 to 7.
        engine::Engine::Step(0.05);
        ++frames;
    }
    // Ready from 0.25 s; the routine sees it in that frame's pass and the load happens a frame on.
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "level2");
    EXPECT_GE(frames, 5);
    EXPECT_LE(frames, 7);
}

TEST_F(LevelFlowTest, StartSceneNeverLeavesWithoutTheSdk) {
    engine::SceneManager::RegisterSceneFactory("scenes/start.json", [](engine::Scene s) {
        engine::GameObject::Create("Start", s)->AddComponent<GameStart>();
    });
    Enter("start");
    // Covers the case where Init was never called: the scene must keep waiting. The later Init,
    // with no delay, shows that the same waiting object still goes on once the SDK is ready.
    engine::Engine::Run(120);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "start");
    PublisherSdkConfig config;
    config.appKey = "hushrun";
    config.attributionApiKey = "0123456789ABCDEFGHIJKLMNOPQRSTUV";
    config.initDelaySeconds = 0;
    PublisherSdk::Init(config);
    engine::Engine::Run(3);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex(), 1) << "GameStart loads index 1";
}

// A stored 1 brings the banner. Otherwise a level above 0 asks for a rating and stores 1, and
// level 0 does neither and leaves the flag alone.
TEST_F(LevelFlowTest, RemoteConfigInitterShowsBannerOrRatingAndCopiesRemoteValues) {
    struct Case {
        int rateusShowed, level;
        int banners, rateApps, rateusAfter;
    };
    const Case cases[] = {
        {1, 0, 1, 0, 1},
        {0, 0, 0, 0, 0},
        {0, 2, 0, 1, 1},
        {2, 1, 0, 1, 1},  // only a stored 1 counts as shown
    };
    for (const Case& c : cases) {
        // The counters are compared as absolute numbers, so the SDK has to start afresh for each
        // case.
        PublisherSdk::Shutdown();
        PublisherSdkConfig config;
        config.appKey = "hushrun";
        config.attributionApiKey = "0123456789ABCDEFGHIJKLMNOPQRSTUV";
        PublisherSdk::Init(config);
        engine::PlayerPrefs::SetInt("rateus_showed", c.rateusShowed);
        auto* go = engine::GameObject::Create("Remote");
        // Kept inactive while the component is added and its fields are filled in, because its
        // work runs on activation. On an active object it could run before the values below are
        // set.
        go->SetActive(false);
        auto* r = go->AddComponent<RemoteConfigInitter>();
        r->levelN.constantValue = c.level;
        // This and the controls value are chosen to differ from the expected results, 1 and false,
        // so the checks prove that both were overwritten.
        r->schemeN.constantValue = 7;
        r->controlsType.constantValue = true;
        go->SetActive(true);
        EXPECT_EQ(PublisherSdk::counters().banners, c.banners);
        EXPECT_EQ(PublisherSdk::counters().rateApp, c.rateApps);
        EXPECT_EQ(engine::PlayerPrefs::GetInt("rateus_showed", 0), c.rateusAfter);
        EXPECT_EQ(r->schemeN.Value(), 1) << "no remote file: scheme 1";
        EXPECT_FALSE(r->controlsType.Value()) << "no remote file: controls mode 0";
    }
}

TEST_F(LevelFlowTest, RemoteConfigInitterReadsTheServersSchemeAndControlsMode) {
    char tmpl[] = "/tmp/hushrun-remote-XXXXXX";
    const std::string dir = mkdtemp(tmpl);
    struct Case {
        const char* file;
        int scheme;
        bool controls;
    };
    // Just mode 1 turns the controls flag on; mode 2 gives false, as 0 does. A scheme of 0 in the
    // file is kept as 0, while a file without a scheme falls back to 1, so the two must not be
    // confused.
    const Case cases[] = {
        {"{\"color_scheme\": 3, \"controls_mode\": 1}", 3, true},
        {"{\"color_scheme\": 0, \"controls_mode\": 2}", 0, false},
        {"{\"controls_mode\": 0}", 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        PublisherSdk::Shutdown();
        // The temporary stream closes at the end of this statement, so the file is completely
        // written before Init is given the folder.
        std::ofstream(dir + "/remote_config.json") << c.file;
        PublisherSdkConfig config;
        config.appKey = "hushrun";
        config.attributionApiKey = "0123456789ABCDEFGHIJKLMNOPQRSTUV";
        config.dataFolder = dir;
        PublisherSdk::Init(config);
        auto* go = engine::GameObject::Create("Remote");
        go->SetActive(false);
        auto* r = go->AddComponent<RemoteConfigInitter>();
        // Starts as the opposite of the expected value, so a flag that was never written would
        // fail the check.
        r->controlsType.constantValue = !c.controls;
        go->SetActive(true);
        EXPECT_EQ(r->schemeN.Value(), c.scheme);
        EXPECT_EQ(r->controlsType.Value(), c.controls);
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
