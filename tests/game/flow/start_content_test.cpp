// The authored start-up content: the level loader asset bound to the persisted variables, the
// build order, and a headless run of the hushrun binary from the start scene into the level that
// the stored level number maps to.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/assets.h"
#include "engine/core/content.h"
#include "engine/prefs/player_prefs.h"
#include "game/flow/level_loader.h"
#include "kitbag/support/kitbag_fixture.h"
#include "kitbag/variables/boolean_variable.h"
#include "kitbag/variables/integer_variable.h"
#include "support/run_game.h"

namespace {

using namespace game;
using engine::PlayerPrefs;
using Mode = kitbag::VariableReference::UseMode;

class StartContentTest : public kitbag_test::KitbagTest {};

TEST_F(StartContentTest, LevelLoaderIsBoundToThePersistedVariables) {
    std::vector<engine::ContentError> errors;
    auto* loader =
        dynamic_cast<LevelLoader*>(engine::Assets::Load("assets/level_loader.json", errors));
    ASSERT_NE(loader, nullptr);
    EXPECT_TRUE(errors.empty());

    kitbag::IntegerVariable* level = loader->levelN.variable.Get();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->name, "LevelN");
    EXPECT_EQ(loader->levelN.useMode, Mode::useVariable);
    EXPECT_TRUE(level->autoLoad && level->autoSave);
    EXPECT_EQ(level->_defaultValue, 0);
    kitbag::BooleanVariable* menu = loader->hasMenu.variable.Get();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->name, "HasMenu");
    EXPECT_TRUE(menu->autoLoad && menu->autoSave);
    ASSERT_TRUE(loader->startPoint.variable && loader->waypointKills.variable);

    std::vector<std::string> scenes;
    for (const auto& s : loader->scenes) scenes.push_back(s);
    // The tutorial first, then level1, level2, ... in order.
    ASSERT_GE(scenes.size(), 4u);
    for (size_t i = 0; i < scenes.size(); ++i)
        EXPECT_EQ(scenes[i], "scenes/level" + std::to_string(i) + ".json");

    // The stored number comes back with the next scene change, and assignments are stored.
    PlayerPrefs::SetInt("LevelN_intPrefs", 2);
    Enter("a");
    EXPECT_EQ(loader->levelN.Value(), 2);
    loader->levelN.SetValue(5);
    EXPECT_EQ(PlayerPrefs::GetInt("LevelN_intPrefs", -1), 5);
}

TEST_F(StartContentTest, BuildListStartsWithTheStartSceneThenTheLevels) {
    std::ifstream file(engine::Content::FullPath("project.json"));
    const auto build = nlohmann::json::parse(file).at("scenes").get<std::vector<std::string>>();
    auto* loader = engine::Assets::Load<LevelLoader>("assets/level_loader.json");
    ASSERT_NE(loader, nullptr);
    ASSERT_GT(build.size(), loader->scenes.size());
    EXPECT_EQ(build[0], "scenes/start.json");
    // GameStart loads build index 1, so the first level is there too.
    for (size_t i = 0; i < loader->scenes.size(); ++i)
        EXPECT_EQ(build[i + 1], loader->scenes[i].scenePath) << "build index " << i + 1;
}

struct RunResult {
    int status = -1;
    std::string output;
    std::string events;  // events.jsonl of the data folder
    int storedLevel = -1, storedMenu = -1, rateusShowed = -1;
};

// Runs hushrun headless in a fresh data folder whose stored level number is `level`.
RunResult RunFromStart(int level, long frames) {
    char pattern[] = "/tmp/hushrun-start-XXXXXX";
    const std::string data = mkdtemp(pattern);
    RunResult r;
    EXPECT_TRUE(PlayerPrefs::Open(data));
    PlayerPrefs::SetInt("LevelN_intPrefs", level);
    PlayerPrefs::Close();

    const testing_support::GameRun run = testing_support::RunGame(
        "--headless --frames " + std::to_string(frames) + " --data-dir " + data);
    r.status = run.status;
    r.output = run.output;
    std::ifstream events(data + "/events.jsonl");
    r.events.assign(std::istreambuf_iterator<char>(events), {});
    EXPECT_TRUE(PlayerPrefs::Open(data));
    r.storedLevel = PlayerPrefs::GetInt("LevelN_intPrefs", -1);
    r.storedMenu = PlayerPrefs::GetInt("HasMenu_boolPrefs", -1);
    r.rateusShowed = PlayerPrefs::GetInt("rateus_showed", -1);
    PlayerPrefs::Close();
    std::filesystem::remove_all(data);
    return r;
}

TEST(StartSceneRun, WaitsForTheSdkThenEntersTheStoredLevel) {
    struct Case {
        int level;
        long frames;
        const char* scene;
        bool initialised;
    };
    // The SDK reports initialised after sdkInitDelay (0.5 s, 30 frames at 60 per second).
    const Case cases[] = {
        {2, 10, "start", false},
        {2, 300, "level2", true},
        {0, 300, "level0", true},
        {3, 300, "level3", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + ", " + std::to_string(c.frames) +
                     " frames");
        const RunResult r = RunFromStart(c.level, c.frames);
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_NE(r.output.find(std::string("scene ") + c.scene + ","), std::string::npos)
            << r.output;
        EXPECT_EQ(r.events.find("\"sdk_initialized\"") != std::string::npos, c.initialised)
            << r.events;
        EXPECT_EQ(r.storedLevel, c.level);
        if (!c.initialised) continue;
        // Entering through the loader stored the menu flag; the level's remote-config component
        // asked for a rating once the player was past the first level.
        EXPECT_EQ(r.storedMenu, 1);
        EXPECT_EQ(r.rateusShowed, c.level >= 1 ? 1 : -1);
    }
}

}  // namespace
