// A game process killed with SIGKILL while the results screen shows: the next start enters the
// advanced level with the coins of the run, and no other stored value is lost.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "engine/prefs/player_prefs.h"
#include "support/run_game.h"

namespace {

bool HasEvent(const std::string& data, const std::string& name, int level) {
    std::ifstream in(data + "/events.jsonl");
    std::string line;
    while (std::getline(in, line)) {
        const auto e = nlohmann::json::parse(line, nullptr, false);
        if (e.is_object() && e.value("event", "") == name && e.value("level", -1) == level)
            return true;
    }
    return false;
}

TEST(ResultsSigkill, TheNextStartEntersTheAdvancedLevelWithItsCoins) {
    char dir[] = "/tmp/hushrun-sigkill-XXXXXX";
    const std::string data = mkdtemp(dir);
    ASSERT_TRUE(engine::PlayerPrefs::Open(data));
    engine::PlayerPrefs::SetInt("kCurCoins", 40);
    engine::PlayerPrefs::SetInt("kSoundMuted", 1);
    engine::PlayerPrefs::SetInt("rateus_showed", 1);
    engine::PlayerPrefs::Close();

    // The first level (the tutorial) played from its recorded run, with no frame limit: it runs
    // until killed.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        const std::string bin = std::string(HUSHRUN_BIN_DIR) + "/hushrun";
        const std::string replay =
            std::string(HUSHRUN_SOURCE_DIR) + "/content/replays/level0.jsonl";
        freopen("/dev/null", "w", stdout);
        freopen("/dev/null", "w", stderr);
        execl(bin.c_str(), bin.c_str(), "--headless", "--data-dir", data.c_str(), "--scene",
              "level0", "--replay", replay.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!HasEvent(data, "level_completed", 1) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const bool reachedResults = HasEvent(data, "level_completed", 1);
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(reachedResults) << "the recorded run never reached the results";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    ASSERT_TRUE(engine::PlayerPrefs::Open(data));
    EXPECT_EQ(engine::PlayerPrefs::GetInt("LevelN_intPrefs", -1), 1) << "advanced at the results";
    const int coins = engine::PlayerPrefs::GetInt("kCurCoins", -1);
    EXPECT_GT(coins, 40) << "the run's coins were stored as they came";
    EXPECT_EQ(engine::PlayerPrefs::GetInt("kSoundMuted", -1), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("rateus_showed", -1), 1);
    engine::PlayerPrefs::Close();

    // The next start goes through the start scene to the advanced level (level1, after the
    // tutorial) and its menu.
    const testing_support::GameRun run =
        testing_support::RunGame("--data-dir " + data + " --headless --frames 90");
    const std::string& output = run.output;
    ASSERT_EQ(run.status, 0) << output;
    EXPECT_NE(output.find("scene level1"), std::string::npos) << output;
    EXPECT_TRUE(HasEvent(data, "level_started", 2)) << output;
    ASSERT_TRUE(engine::PlayerPrefs::Open(data));
    EXPECT_EQ(engine::PlayerPrefs::GetInt("LevelN_intPrefs", -1), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("kCurCoins", -1), coins);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("kSoundMuted", -1), 1);
    engine::PlayerPrefs::Close();
    std::filesystem::remove_all(data);
}

}  // namespace
