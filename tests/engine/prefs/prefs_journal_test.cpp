// The commit journal: each change as stored, then its commit, one JSON line each.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cstdint>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/prefs/prefs_fixture.h"

namespace {

using engine::PlayerPrefs;
using nlohmann::json;
using prefs_test::PrefsTest;

// Parsing gives JSON values, so the comparisons do not depend on field order or spacing. A line
// cut short makes json::parse throw, which fails the test.
std::vector<json> Lines(const std::filesystem::path& path) {
    std::vector<json> out;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) out.push_back(json::parse(line));
    return out;
}

// Each single change is its own transaction: the change and its commit share a seq, and the next
// change takes the next number. Five calls therefore give ten lines, numbered 1 to 5.
TEST_F(PrefsTest, TheJournalHoldsEachChangeAsStoredAndThenItsCommit) {
    const auto journal = folder / "journal.jsonl";
    std::string error;
    // The journal is set before the store opens, and it stays in force through the Open that
    // follows.
    ASSERT_TRUE(PlayerPrefs::SetJournal(journal.string(), error)) << error;
    ASSERT_TRUE(PlayerPrefs::Open((folder / "data").string()));
    ASSERT_TRUE(PlayerPrefs::SetInt("kCurCoins", 52));
    ASSERT_TRUE(PlayerPrefs::SetFloat("volume", 0.25f));
    ASSERT_TRUE(PlayerPrefs::SetString("name \"q\"", "a\nb\\c"));
    ASSERT_TRUE(PlayerPrefs::DeleteKey("kCurCoins"));
    ASSERT_TRUE(PlayerPrefs::DeleteAll());
    // An empty path ends the journal. The write after it must still succeed but add no line.
    ASSERT_TRUE(PlayerPrefs::SetJournal("", error));
    ASSERT_TRUE(PlayerPrefs::SetInt("after", 1));  // not journalled any more

    // Types are numbered 0 for int, 1 for float and 2 for string. A float is written as its bit
    // pattern, so 0.25f appears as the integer 1048576000 (0x3e800000) and loses nothing to
    // decimal rounding.
    const std::vector<json> expected = {
        {{"seq", 1}, {"op", "set"}, {"key", "kCurCoins"}, {"type", 0}, {"value", 52}},
        {{"seq", 1}, {"op", "commit"}},
        {{"seq", 2},
         {"op", "set"},
         {"key", "volume"},
         {"type", 1},
         {"value", std::bit_cast<std::uint32_t>(0.25f)}},
        {{"seq", 2}, {"op", "commit"}},
        {{"seq", 3}, {"op", "set"}, {"key", "name \"q\""}, {"type", 2}, {"value", "a\nb\\c"}},
        {{"seq", 3}, {"op", "commit"}},
        {{"seq", 4}, {"op", "delete"}, {"key", "kCurCoins"}},
        {{"seq", 4}, {"op", "commit"}},
        {{"seq", 5}, {"op", "delete_all"}},
        {{"seq", 5}, {"op", "commit"}},
    };
    EXPECT_EQ(Lines(journal), expected);
}

TEST_F(PrefsTest, AJournalThatCannotBeOpenedIsAnErrorNamingIt) {
    std::string error;
    // The parent folders do not exist, and they are not created for the journal.
    EXPECT_FALSE(PlayerPrefs::SetJournal((folder / "no" / "such" / "j.jsonl").string(), error));
    EXPECT_NE(error.find("no/such/j.jsonl"), std::string::npos) << error;
    ASSERT_TRUE(PlayerPrefs::Open(folder.string()));
    EXPECT_TRUE(PlayerPrefs::SetInt("level", 2));  // the store works without it
}

TEST_F(PrefsTest, AGroupCommitsItsChangesAsOneTransaction) {
    const auto journal = folder / "journal.jsonl";
    std::string error;
    ASSERT_TRUE(PlayerPrefs::SetJournal(journal.string(), error)) << error;
    ASSERT_TRUE(PlayerPrefs::Open(folder.string()));
    {
        // The group lasts as long as this object: both writes inside the braces wait for its end
        // before they are committed.
        engine::PlayerPrefsGroup outer;
        EXPECT_TRUE(PlayerPrefs::SetFloat("FillerAmount_floatPrefs", 0.25f));
        {
            engine::PlayerPrefsGroup inner;  // nested: the outer group commits
            EXPECT_TRUE(PlayerPrefs::SetInt("LevelN_intPrefs", 2));
        }
        EXPECT_EQ(PlayerPrefs::GetInt("LevelN_intPrefs"), 2) << "reads see the open group";
    }
    ASSERT_TRUE(PlayerPrefs::SetJournal("", error));
    // Both changes carry seq 1 and one commit follows them. Had the inner group committed by
    // itself, there would be a commit between them and a seq 2.
    const std::vector<json> expected = {
        {{"seq", 1},
         {"op", "set"},
         {"key", "FillerAmount_floatPrefs"},
         {"type", 1},
         {"value", std::bit_cast<std::uint32_t>(0.25f)}},
        {{"seq", 1}, {"op", "set"}, {"key", "LevelN_intPrefs"}, {"type", 0}, {"value", 2}},
        {{"seq", 1}, {"op", "commit"}},
    };
    EXPECT_EQ(Lines(journal), expected);
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(folder.string()));
    EXPECT_EQ(PlayerPrefs::GetFloat("FillerAmount_floatPrefs"), 0.25f);
    EXPECT_EQ(PlayerPrefs::GetInt("LevelN_intPrefs"), 2);
}

// A process killed inside a group, even after a nested group ended, stores none of it.
TEST_F(PrefsTest, AKillInsideAGroupStoresNothingOfIt) {
    // The fixture has closed the store before this point, so no open SQLite connection is carried
    // across the fork.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // Written outside a group, so it is committed at once; this 1 is the value that must
        // survive.
        if (!PlayerPrefs::Open(folder.string()) || !PlayerPrefs::SetInt("LevelN_intPrefs", 1))
            _exit(2);
        PlayerPrefs::BeginGroup();
        PlayerPrefs::SetFloat("FillerAmount_floatPrefs", 0.2f);
        PlayerPrefs::BeginGroup();
        PlayerPrefs::SetInt("LevelN_intPrefs", 2);
        // Ends only the inner group. If this committed, the parent would find LevelN_intPrefs at
        // 2.
        PlayerPrefs::EndGroup();
        // SIGKILL cannot be caught, so no destructor or exit handler gets a chance to end the
        // outer group.
        raise(SIGKILL);
        // Reached only if the signal failed; the parent would then see a normal exit and stop at
        // its status check.
        _exit(3);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    ASSERT_TRUE(PlayerPrefs::Open(folder.string()));
    // The 1 from before the group is back, and the float set inside it was never stored.
    EXPECT_EQ(PlayerPrefs::GetInt("LevelN_intPrefs"), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("FillerAmount_floatPrefs"));
    EXPECT_TRUE(PlayerPrefs::SetInt("after", 1)) << "the store takes writes again";
}

}  // namespace
