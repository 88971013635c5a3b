// The settings switches across runs of the game: a tap on the sound switch in the hud scene is
// stored, the next run starts from it, and a tap there turns it back.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/prefs/player_prefs.h"
#include "support/run_game.h"

namespace {

int StoredSoundMuted(const std::string& data) {
    EXPECT_TRUE(engine::PlayerPrefs::Open(data));
    const int v = engine::PlayerPrefs::GetInt("kSoundMuted", -1);
    engine::PlayerPrefs::Close();
    return v;
}

TEST(SettingsRestart, SoundSwitchSurvivesARestartOfTheProcess) {
    char dir[] = "/tmp/hushrun-settings-XXXXXX";
    const std::string root = mkdtemp(dir);
    const std::string data = root + "/data";
    // The strip is open from 2.9 s; the sound switch sits at (445, 572) on a 540 x 960 screen.
    const std::string tap = root + "/tap.jsonl";
    std::ofstream(tap) << "{\"frame\": 200, \"mouse\": \"down\", \"button\": 0, \"x\": 445, "
                          "\"y\": 572}\n"
                          "{\"frame\": 202, \"mouse\": \"up\", \"button\": 0, \"x\": 445, "
                          "\"y\": 572}\n";
    const std::string args = "--headless --frames 230 --scene hud --replay " + tap;
    for (int expected : {1, 0}) {
        const testing_support::GameRun run =
            testing_support::RunGame("--data-dir " + data + " " + args);
        const std::string& output = run.output;
        ASSERT_EQ(run.status, 0) << output;
        EXPECT_EQ(StoredSoundMuted(data), expected) << output;
    }
    std::filesystem::remove_all(root);
}

}  // namespace
