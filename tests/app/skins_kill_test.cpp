// The paid random unlock survives a kill -9 in the middle of its roulette: after a restart either
// the skin is owned and the coins are spent, or neither. The game runs the skins scene for real,
// taps the skins button and the unlock button from a timeline, and is killed as soon as it says
// the unlock was made, long before its roulette of pops can end.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/prefs/player_prefs.h"

namespace {

struct Outcome {
    bool sawUnlock = false;
    std::string output;
};

// Starts the game, reads its log until the unlock line, then kills it with SIGKILL.
Outcome RunAndKill(const std::string& data, const std::string& replay) {
    Outcome out;
    int pipeFd[2];
    if (pipe(pipeFd) != 0) return out;
    pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeFd[1], STDERR_FILENO);
        dup2(pipeFd[1], STDOUT_FILENO);
        close(pipeFd[0]);
        const std::string bin = std::string(HUSHRUN_BIN_DIR) + "/hushrun";
        execl(bin.c_str(), bin.c_str(), "--headless", "--frames", "100000", "--scene", "skins",
              "--log-level", "Info", "--data-dir", data.c_str(), "--replay", replay.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipeFd[1]);
    FILE* in = fdopen(pipeFd[0], "r");
    char line[1024];
    while (fgets(line, sizeof line, in)) {
        out.output += line;
        if (std::string(line).find("roulette of") != std::string::npos) {
            kill(pid, SIGKILL);
            out.sawUnlock = true;
            break;
        }
    }
    if (!out.sawUnlock) kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    fclose(in);
    return out;
}

TEST(SkinsKill, AKillDuringTheRouletteNeverSpendsCoinsForNothing) {
    char dir[] = "/tmp/hushrun-skinskill-XXXXXX";
    const std::string root = mkdtemp(dir);
    const std::string data = root + "/data";
    // On a 540 x 960 screen: the skins button, then (once the panel is up) the unlock button.
    const std::string replay = root + "/unlock.jsonl";
    std::ofstream(replay) << R"({"frame": 20, "touch": "down", "id": 0, "x": 185, "y": 135}
{"frame": 22, "touch": "up", "id": 0, "x": 185, "y": 135}
{"frame": 90, "touch": "down", "id": 0, "x": 152, "y": 56}
{"frame": 92, "touch": "up", "id": 0, "x": 152, "y": 56}
)";
    ASSERT_TRUE(engine::PlayerPrefs::Open(data));
    engine::PlayerPrefs::SetInt("kCurCoins", 500);
    engine::PlayerPrefs::Close();

    Outcome run = RunAndKill(data, replay);
    ASSERT_TRUE(run.sawUnlock) << run.output;

    ASSERT_TRUE(engine::PlayerPrefs::Open(data));
    const int coins = engine::PlayerPrefs::GetInt("kCurCoins", -1);
    int owned = 0;
    for (int p = 1; p < 6; ++p)
        owned += engine::PlayerPrefs::GetInt("skin_0_" + std::to_string(p)) == 1;
    const int paidUnlocks = engine::PlayerPrefs::GetInt("page_cost_0");
    const int worn = engine::PlayerPrefs::GetInt("currentSkin_0");
    engine::PlayerPrefs::Close();
    EXPECT_EQ(worn, 0) << "killed before the roulette landed";
    const bool paidAndOwned = coins == 450 && owned == 1 && paidUnlocks == 1;
    const bool neither = coins == 500 && owned == 0 && paidUnlocks == 0;
    EXPECT_TRUE(paidAndOwned || neither)
        << "coins " << coins << ", owned " << owned << ", unlocks " << paidUnlocks;
    // The unlock line comes after the store committed, so here it is the first case.
    EXPECT_TRUE(paidAndOwned);

    // A restart keeps both: the game opens the skin screen on the same store.
    const std::string cmd = std::string(HUSHRUN_BIN_DIR) +
                            "/hushrun --headless --frames 60 --scene skins --data-dir " + data +
                            " --replay " + replay + " > /dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    ASSERT_TRUE(engine::PlayerPrefs::Open(data));
    EXPECT_EQ(engine::PlayerPrefs::GetInt("kCurCoins", -1), coins);
    int ownedAfter = 0;
    for (int p = 1; p < 6; ++p)
        ownedAfter += engine::PlayerPrefs::GetInt("skin_0_" + std::to_string(p)) == 1;
    EXPECT_EQ(ownedAfter, owned);
    engine::PlayerPrefs::Close();
    std::filesystem::remove_all(root);
}

}  // namespace
