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

namespace {

// Runs hushrun with the data folder; returns its exit status, output in `output`.
int RunGame(const std::string& data, const std::string& args, std::string& output) {
    const std::string cmd =
        std::string(HUSHRUN_BIN_DIR) + "/hushrun --data-dir " + data + " " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return -1;
    std::array<char, 512> buf;
    while (fgets(buf.data(), buf.size(), p)) output += buf.data();
    const int st = pclose(p);
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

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
        std::string output;
        ASSERT_EQ(RunGame(data, args, output), 0) << output;
        EXPECT_EQ(StoredSoundMuted(data), expected) << output;
    }
    std::filesystem::remove_all(root);
}

}  // namespace
