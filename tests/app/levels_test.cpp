// Every level proven by the hushrun executable from a fresh data folder: its replay finishes it,
// doing nothing after the start does not, running straight ahead into the guards gets the
// runner shot and the level restarted without the menu, and the level numbers past the last
// entry cycle as the level loader says.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/prefs/player_prefs.h"
#include "game/flow/level_loader.h"
#include "support/run_game.h"

namespace {

const std::string kContent = HUSHRUN_SOURCE_DIR "/content";

struct RunResult {
    int status = -1;
    std::string output;
    std::vector<nlohmann::json> events;  // events.jsonl of the run's data folder
    int levelAfter = -1;                 // the persisted level number after the run
    int hasMenuAfter = -1;               // the persisted menu flag after the run
};

// Runs hushrun with a fresh data folder; `timeline`, when given, is written there and replayed.
RunResult RunLevel(const std::string& args, const std::string& timeline = "") {
    char pattern[] = "/tmp/hushrun-levels-XXXXXX";
    const std::string data = mkdtemp(pattern);
    std::string cmd = "--headless --log-level Error --data-dir " + data + " " + args;
    if (!timeline.empty()) {
        std::ofstream(data + "/input.jsonl") << timeline;
        cmd += " --replay " + data + "/input.jsonl";
    }
    RunResult r;
    const testing_support::GameRun run = testing_support::RunGame(cmd);
    r.status = run.status;
    r.output = run.output;
    std::ifstream in(data + "/events.jsonl");
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) r.events.push_back(nlohmann::json::parse(line));
    if (engine::PlayerPrefs::Open(data)) {
        r.levelAfter = engine::PlayerPrefs::GetInt("LevelN_intPrefs", -1);
        r.hasMenuAfter = engine::PlayerPrefs::GetInt("HasMenu_boolPrefs", -1);
        engine::PlayerPrefs::Close();
    }
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
    return r;
}

std::vector<nlohmann::json> Named(const RunResult& r, const std::string& name) {
    std::vector<nlohmann::json> out;
    for (const auto& e : r.events)
        if (e.value("event", "") == name) out.push_back(e);
    return out;
}

// The level scenes, in the loader's order, from its file.
std::vector<std::string> LevelScenes() {
    std::ifstream in(kContent + "/assets/level_loader.json");
    const auto j = nlohmann::json::parse(in);
    std::vector<std::string> out;
    for (const auto& s : j["fields"]["scenes"]) out.push_back(s.get<std::string>());
    return out;
}

std::string Stem(const std::string& path) {
    return std::filesystem::path(path).stem().string();
}

// A tap to start (the menu takes any press), then nothing.
const char* kTapThenNothing =
    "{\"frame\": 90, \"touch\": \"down\", \"id\": 0, \"x\": 270, \"y\": 288}\n"
    "{\"frame\": 93, \"touch\": \"up\", \"id\": 0, \"x\": 270, \"y\": 288}\n";
// A press that drags straight up the screen (toward +z) and holds, at full speed. A restarted
// level waits for a fresh press, so every five seconds the finger lifts for two frames and
// presses again.
std::string StraightAhead(int frames) {
    std::string t;
    const std::string at = ", \"id\": 0, \"x\": 270, \"y\": ";
    for (int f = 90; f < frames; f += 300) {
        t += "{\"frame\": " + std::to_string(f) + ", \"touch\": \"down\"" + at + "288}\n";
        t += "{\"frame\": " + std::to_string(f + 1) + ", \"touch\": \"move\"" + at + "420}\n";
        t += "{\"frame\": " + std::to_string(f + 298) + ", \"touch\": \"up\"" + at + "420}\n";
    }
    return t;
}

TEST(LevelReplays, EveryLevelHasAReplayThatFinishesItFromAFreshDataFolder) {
    const auto scenes = LevelScenes();
    ASSERT_FALSE(scenes.empty());
    for (size_t level = 0; level < scenes.size(); ++level) {
        SCOPED_TRACE("level " + std::to_string(level) + " (" + scenes[level] + ")");
        EXPECT_TRUE(
            std::filesystem::exists(kContent + "/replays/" + Stem(scenes[level]) + ".jsonl"));
        const RunResult r = RunLevel("--autoplay --level " + std::to_string(level));
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_NE(r.output.find("(" + Stem(scenes[level]) + ", replay): finished"),
                  std::string::npos)
            << r.output;
        const auto done = Named(r, "level_completed");
        ASSERT_EQ(done.size(), 1u) << r.output;
        EXPECT_EQ(done[0].value("level", -1), static_cast<int>(level) + 1);
        EXPECT_EQ(r.levelAfter, static_cast<int>(level) + 1);
        EXPECT_TRUE(Named(r, "level_failed").empty()) << "the replay died on the way";
    }
}

TEST(LevelReplays, TheFirstFiveLevelsDoNotFinishWithoutInput) {
    const auto scenes = LevelScenes();
    for (size_t level = 0; level < std::min<size_t>(5, scenes.size()); ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        // 20 seconds of play after the starting tap.
        const RunResult r =
            RunLevel("--level " + std::to_string(level) + " --frames 1300", kTapThenNothing);
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_TRUE(Named(r, "level_completed").empty()) << r.output;
        EXPECT_EQ(r.levelAfter, static_cast<int>(level));
    }
}

TEST(LevelReplays, RunningStraightAheadIntoTheGuardsGetsTheRunnerShot) {
    const auto scenes = LevelScenes();
    ASSERT_GE(scenes.size(), 10u);
    // Five levels whose straight line runs into a cone.
    for (int level : {2, 3, 5, 6, 7}) {
        SCOPED_TRACE("level " + std::to_string(level));
        const RunResult r =
            RunLevel("--level " + std::to_string(level) + " --frames 2400", StraightAhead(2400));
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_TRUE(Named(r, "level_completed").empty()) << r.output;
        const auto failed = Named(r, "level_failed");
        ASSERT_FALSE(failed.empty()) << r.output;
        EXPECT_EQ(failed[0].value("level", -1), level + 1);  // reported 1-based
        // The restart skips the menu: the next press plays at once (no second menu, so no second
        // start report), and it is shot again.
        EXPECT_EQ(r.hasMenuAfter, 0);
        EXPECT_GE(failed.size(), 2u) << r.output;
        EXPECT_EQ(Named(r, "level_started").size(), 1u);
        EXPECT_EQ(r.levelAfter, level);
    }
}

TEST(LevelReplays, LevelNumbersPastTheLastCycleAsTheLoaderSays) {
    const auto scenes = LevelScenes();
    const int count = static_cast<int>(scenes.size());
    ASSERT_GE(count, 2);
    for (int level : {count, count + 1}) {
        SCOPED_TRACE("level " + std::to_string(level));
        const int entry = game::LevelLoader::SceneIndexFor(level, count);
        EXPECT_EQ(entry, (level - 1) % (count - 1) + 1);
        const std::string stem = Stem(scenes[static_cast<size_t>(entry)]);
        const RunResult r = RunLevel("--autoplay --level " + std::to_string(level));
        EXPECT_NE(r.output.find("scene " + stem), std::string::npos) << r.output;
        EXPECT_NE(r.output.find("(" + stem + ", replay): finished"), std::string::npos) << r.output;
        EXPECT_EQ(r.levelAfter, level + 1);
        const auto done = Named(r, "level_completed");
        ASSERT_EQ(done.size(), 1u);
        EXPECT_EQ(done[0].value("level", -1), level + 1);
    }
}

TEST(LevelReplays, TheLevelReportHasALinePerLevelWithItsMakeUpAndFinish) {
    const auto scenes = LevelScenes();
    const RunResult r = RunLevel("--levels");
    EXPECT_EQ(r.status, 0) << r.output;
    for (size_t level = 0; level < scenes.size(); ++level) {
        const std::string head = "autoplay level " + std::to_string(level) + " (" +
                                 Stem(scenes[level]) + ", replay): finished in ";
        const size_t at = r.output.find(head);
        ASSERT_NE(at, std::string::npos) << r.output;
        const std::string line = r.output.substr(at, r.output.find('\n', at) - at);
        for (const char* part : {" kills ", "; guards ", "(turning ", " route ", " mechanics "})
            EXPECT_NE(line.find(part), std::string::npos) << line;
    }
    EXPECT_NE(r.output.find(std::to_string(scenes.size()) + " level(s), 0 not finished"),
              std::string::npos)
        << r.output;
    // The tutorial's make-up as built: one turning guard, a cover wall and the guide arrow.
    EXPECT_NE(r.output.find("guards 1 (turning 1, patrol 0, hearing 0)"), std::string::npos);
    EXPECT_NE(r.output.find("mechanics cover,arrow"), std::string::npos);
}

}  // namespace
