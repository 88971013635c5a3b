// PlayerPrefs under bad conditions: damaged files, unusable folders, a process killed mid-game.
#include "engine/prefs/player_prefs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <random>

#include "engine/prefs/prefs_fixture.h"
#include "support/full_disk.h"

namespace {

namespace fs = std::filesystem;
using engine::PlayerPrefs;
using prefs_test::PrefsTest;
using prefs_test::ReadFile;
using prefs_test::WriteFile;
using testing_support::FullDisk;

// The standard fixes the output of mt19937 for a given seed, so each run damages the file with the
// same bytes. The cast keeps the low eight bits of each number.
std::string RandomBytes(size_t count, unsigned seed) {
    std::mt19937 rng(seed);
    std::string bytes(count, '\0');
    for (auto& b : bytes) b = static_cast<char>(rng());
    return bytes;
}

// Goes straight to SQLite, not through PlayerPrefs, to build files that are valid databases but
// have the wrong contents.
void MakeDatabase(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// A real store of ours, big enough to span many pages, cut to half its length.
void MakeTruncatedStore(const fs::path& folder) {
    // The 500 values of 200 characters are 100000 bytes of text alone, well past the 65536 checked
    // below.
    ASSERT_TRUE(PlayerPrefs::Open(folder.string()));
    for (int i = 0; i < 500; ++i)
        PlayerPrefs::SetString("key" + std::to_string(i), std::string(200, 'v'));
    // Closing brings the log into the main file. Without it the size check and the cut could work
    // on a file that lacks most of the data.
    PlayerPrefs::Close();
    const fs::path file = folder / "prefs.sqlite3";
    ASSERT_GT(fs::file_size(file), 64u * 1024u);
    fs::resize_file(file, fs::file_size(file) / 2);
}

// Runs the same steps for five kinds of damage: build the file, open the folder, find the old
// bytes under a new name, check the single log line, then use the new store and open it again.
TEST_F(PrefsTest, DamagedFileIsMovedAsideWithOneLogLineAndAFreshStoreStarts) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& folder)> damage;
        const char* reasonHint;  // part of the reason the log line gives
        bool withCompanions;     // leave -wal and -shm files beside it
    };
    const Case cases[] = {
        {"random garbage",
         [](const fs::path& f) { WriteFile(f / "prefs.sqlite3", RandomBytes(8192, 1)); },
         "not a database", true},
        {"database header then garbage",
         [](const fs::path& f) {
             // The explicit length 16 keeps the zero byte that ends the header; without it the
             // string would stop before that byte. With 8176 random bytes the file is 8192 long.
             WriteFile(f / "prefs.sqlite3",
                       std::string("SQLite format 3\0", 16) + RandomBytes(8176, 2));
         },
         "", false},
        {"valid store truncated to half", MakeTruncatedStore, "", false},
        {"database of some other program",
         [](const fs::path& f) {
             // SQLite opens this file without trouble, so it can be turned down only by looking at
             // its tables.
             MakeDatabase(f / "prefs.sqlite3", "CREATE TABLE scores(name TEXT, points INT);");
         },
         "no prefs table", false},
        {"prefs table with other columns",
         [](const fs::path& f) {
             // Here even the table name fits, and only the column names give it away; the log line
             // is expected to list them.
             MakeDatabase(f / "prefs.sqlite3", "CREATE TABLE prefs(name TEXT, data BLOB);");
         },
         "columns (name, data)", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // c is a reference into the array, so the subtraction gives its index: case-0 to case-4. A
        // folder for each case keeps the moved files of one out of the counts of the next.
        const fs::path sub = folder / (std::string("case-") + std::to_string(&c - cases));
        fs::create_directory(sub);
        c.damage(sub);
        const fs::path file = sub / "prefs.sqlite3";
        // Stale companions have to move along with their file, or SQLite could take them for the
        // log of the fresh store.
        if (c.withCompanions) {
            WriteFile(sub / "prefs.sqlite3-wal", "wal bytes");
            WriteFile(sub / "prefs.sqlite3-shm", "shm bytes");
        }
        // Read after the damage and before Open, so it is the exact content that has to turn up
        // under the new name.
        const std::string original = ReadFile(file);
        // The truncated case opens a store of its own while preparing, so the lines are cleared to
        // count only what the next Open says.
        lines.clear();

        ASSERT_TRUE(PlayerPrefs::Open(sub.string()));
        EXPECT_TRUE(PlayerPrefs::IsPersistent());

        // The damaged bytes are kept, untouched, under the new name, companions beside them.
        std::vector<std::string> moved;
        for (const auto& e : fs::directory_iterator(sub)) {
            const std::string name = e.path().filename().string();
            if (name.find(".damaged-") != std::string::npos) moved.push_back(name);
        }
        // The main file's new name is the start of both companion names, so sorting puts it first
        // and moved[0] is the database itself.
        std::sort(moved.begin(), moved.end());
        // SQLite itself may have made empty companions for a file marked as write-ahead logged.
        ASSERT_FALSE(moved.empty());
        // At most the database, its -shm and its -wal; more would mean that something else had
        // been renamed.
        ASSERT_LE(moved.size(), 3u);
        const fs::path movedFile = sub / moved[0];
        EXPECT_EQ(ReadFile(movedFile), original);
        for (size_t i = 1; i < moved.size(); ++i) {
            EXPECT_TRUE(moved[i] == moved[0] + "-shm" || moved[i] == moved[0] + "-wal") << moved[i];
        }
        if (c.withCompanions) {
            ASSERT_EQ(moved.size(), 3u);
            // The log's bytes must come through the move unchanged, like those of the database.
            EXPECT_EQ(ReadFile(sub / (moved[0] + "-wal")), "wal bytes");
        }
        // prefs.sqlite3.damaged-YYYYMMDDTHHMMSSZ
        EXPECT_EQ(moved[0].size(), std::string("prefs.sqlite3.damaged-20250101T000000Z").size());
        EXPECT_EQ(moved[0].back(), 'Z');

        const auto complaints = Complaints();
        // One line for the whole event, even when three files were moved.
        ASSERT_EQ(complaints.size(), 1u);
        const std::string& message = complaints[0].message;
        EXPECT_EQ(complaints[0].source, "PlayerPrefs");
        // The line has to name both the old path and the new one, so a player can find the kept
        // file.
        EXPECT_NE(message.find("'" + file.string() + "'"), std::string::npos) << message;
        EXPECT_NE(message.find("'" + movedFile.string() + "'"), std::string::npos) << message;
        EXPECT_NE(message.find("damaged"), std::string::npos) << message;
        EXPECT_NE(message.find(c.reasonHint), std::string::npos) << message;

        // The fresh store works and keeps what it is given.
        EXPECT_FALSE(PlayerPrefs::HasKey("key1"));
        PlayerPrefs::SetInt("after", 7);
        PlayerPrefs::Close();
        // Clears the line about the damage, so the check after the second Open sees only new
        // complaints and shows that the fresh file is sound.
        lines.clear();
        ASSERT_TRUE(PlayerPrefs::Open(sub.string()));
        EXPECT_EQ(PlayerPrefs::GetInt("after"), 7);
        EXPECT_TRUE(Complaints().empty());
        PlayerPrefs::Close();
    }
}

// SQLite treats a file of zero bytes as a new database, so this must not be taken for damage:
// nothing is logged and nothing is renamed.
TEST_F(PrefsTest, EmptyFileCountsAsAFreshStore) {
    WriteFile(File(), "");
    ASSERT_TRUE(PlayerPrefs::Open(folder.string()));
    PlayerPrefs::SetString("name", "ada");
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(folder.string()));
    EXPECT_EQ(PlayerPrefs::GetString("name"), "ada");
    EXPECT_TRUE(Complaints().empty());
    EXPECT_EQ(FilesStartingWith("prefs.sqlite3.damaged"), std::vector<std::string>{});
}

// Tries folders that cannot hold a store. Open must return false, yet leave a working store in
// memory.
TEST_F(PrefsTest, UnusableFolderFallsBackToMemoryAndSaysSo) {
    WriteFile(folder / "a file", "not a folder");
    // The first target is a regular file, the second lies below one, so no folder can be created
    // at either.
    std::vector<fs::path> targets = {folder / "a file", folder / "a file" / "below"};
    if (geteuid() != 0) {  // root ignores folder permissions
        fs::create_directory(folder / "read-only");
        // Reading and entering stay allowed and only writing is taken away, so the folder looks
        // fine until a file has to be created in it.
        fs::permissions(folder / "read-only", fs::perms::owner_read | fs::perms::owner_exec);
        targets.push_back(folder / "read-only");
    }
    for (const auto& target : targets) {
        SCOPED_TRACE(target.string());
        // Each target must give its own error, so the lines of the one before are dropped.
        lines.clear();
        // False means "not on disk", not "closed": the store counts as open and goes on to take a
        // write and give it back.
        EXPECT_FALSE(PlayerPrefs::Open(target.string()));
        EXPECT_TRUE(PlayerPrefs::IsOpen());
        EXPECT_FALSE(PlayerPrefs::IsPersistent());
        EXPECT_EQ(PlayerPrefs::Path(), "");
        PlayerPrefs::SetInt("still works", 3);
        EXPECT_EQ(PlayerPrefs::GetInt("still works"), 3);
        const auto complaints = Complaints();
        ASSERT_EQ(complaints.size(), 1u);
        EXPECT_EQ(complaints[0].level, engine::LogLevel::Error);
        EXPECT_NE(complaints[0].message.find((target / "prefs.sqlite3").string()),
                  std::string::npos);
        EXPECT_NE(complaints[0].message.find("not be saved"), std::string::npos);
    }
    // The file that stood in the way must not have been overwritten or replaced by a folder.
    EXPECT_EQ(ReadFile(folder / "a file"), "not a folder");
    // Gives the write permission back so that the folder can be handled normally when the test's
    // files are cleared away.
    if (geteuid() != 0) fs::permissions(folder / "read-only", fs::perms::owner_all);
}

TEST_F(PrefsTest, DamagedFileInAReadOnlyFolderIsLeftAloneAndMemoryIsUsed) {
    if (geteuid() == 0) GTEST_SKIP() << "root ignores folder permissions";
    const std::string garbage = RandomBytes(4096, 3);
    // The file has to be written before the folder loses its write permission.
    WriteFile(File(), garbage);
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    // The result is kept and checked later, so the permissions are restored before a failed check
    // can end the test.
    const bool opened = PlayerPrefs::Open(folder.string());
    fs::permissions(folder, fs::perms::owner_all);
    EXPECT_FALSE(opened);
    EXPECT_FALSE(PlayerPrefs::IsPersistent());
    // Renaming needs write permission on the folder. When that fails the bytes must stay where
    // they are, not be overwritten by a new store.
    EXPECT_EQ(ReadFile(File()), garbage);
    ASSERT_EQ(Complaints().size(), 1u);
    EXPECT_NE(Complaints()[0].message.find("could not be moved aside"), std::string::npos);
}

// A child process writes and then kills itself, and the parent opens the same folder. Each write
// outside a group must be committed by the time its call returns.
TEST_F(PrefsTest, ProcessKilledRightAfterAWriteLosesNothing) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child leaves only through _exit or the signal, so it never runs the parent's test
    // cleanup or reports results of its own.
    if (child == 0) {
        if (!PlayerPrefs::Open(folder.string())) _exit(1);
        for (int i = 0; i < 50; ++i) PlayerPrefs::SetInt("count", i);
        PlayerPrefs::SetString("last words", "'); DROP TABLE prefs; -- ключ 🙂");
        PlayerPrefs::SetFloat("aim", 0.125f);
        // Deleted and then set again: recovery has to keep the order of the changes, or "count"
        // would end up missing instead of 49.
        PlayerPrefs::DeleteKey("count");
        PlayerPrefs::SetInt("count", 49);
        raise(SIGKILL);
        _exit(2);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // The signal is checked first, since WTERMSIG means something only when a signal ended the
    // child.
    ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
    ASSERT_EQ(WTERMSIG(status), SIGKILL);
    // No clean close happened: the values are only in the write-ahead log.
    ASSERT_TRUE(fs::exists(folder / "prefs.sqlite3-wal"));
    EXPECT_GT(fs::file_size(folder / "prefs.sqlite3-wal"), 0u);

    // Opening makes SQLite recover the committed changes from the log the child left behind.
    ASSERT_TRUE(PlayerPrefs::Open(folder.string()));
    EXPECT_EQ(PlayerPrefs::GetInt("count", -1), 49);
    EXPECT_EQ(PlayerPrefs::GetString("last words"), "'); DROP TABLE prefs; -- ключ 🙂");
    EXPECT_EQ(PlayerPrefs::GetFloat("aim"), 0.125f);
    EXPECT_TRUE(Complaints().empty());
}

// Progress made while the disk is full: one clear error, reads give what the player did, and the
// first write after the disk has room again saves all of it.
TEST_F(PrefsTest, WritesFailingMidSessionAreKeptSaidOnceAndSavedLater) {
    ASSERT_TRUE(PlayerPrefs::Open(folder.string()));
    ASSERT_TRUE(PlayerPrefs::SetInt("level", 3));
    ASSERT_TRUE(PlayerPrefs::SetString("skins", "red"));
    ASSERT_TRUE(PlayerPrefs::SetInt("gone", 1));
    {
        // The disk counts as full until this object goes out of scope at the closing brace.
        FullDisk full;
        EXPECT_FALSE(PlayerPrefs::SetInt("level", 4));
        // One failed write is enough to report that progress is no longer reaching the disk.
        EXPECT_FALSE(PlayerPrefs::IsPersistent());
        EXPECT_FALSE(PlayerPrefs::SetString("skins", "red,blue"));
        EXPECT_FALSE(PlayerPrefs::SetFloat("volume", 0.5f));
        // The file still holds "gone", so the deletion has to be remembered and to hide the stored
        // value from HasKey.
        EXPECT_FALSE(PlayerPrefs::DeleteKey("gone"));
        // Save tries to write the waiting changes too, and must report that it could not.
        EXPECT_FALSE(PlayerPrefs::Save());
        EXPECT_EQ(PlayerPrefs::GetInt("level"), 4);
        EXPECT_EQ(PlayerPrefs::GetString("skins"), "red,blue");
        EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.5f);
        EXPECT_FALSE(PlayerPrefs::HasKey("gone"));
    }
    const auto complaints = Complaints();
    // Four failed changes and a failed Save give one error between them, not five.
    ASSERT_EQ(complaints.size(), 1u);
    EXPECT_EQ(complaints[0].level, engine::LogLevel::Error);
    EXPECT_NE(complaints[0].message.find("progress is not being saved"), std::string::npos);
    EXPECT_NE(complaints[0].message.find(File().string()), std::string::npos);

    // A write to an unrelated key is what carries the waiting changes to disk, so level, skins,
    // volume and the deletion must all be there after the reopen.
    EXPECT_TRUE(PlayerPrefs::SetInt("coins", 12));
    EXPECT_TRUE(PlayerPrefs::IsPersistent());
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(folder.string()));
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 4);
    EXPECT_EQ(PlayerPrefs::GetString("skins"), "red,blue");
    EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.5f);
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 12);
    EXPECT_FALSE(PlayerPrefs::HasKey("gone"));
    // Still the one error from the full disk: neither the catching up nor the reopen adds another.
    EXPECT_EQ(Complaints().size(), 1u);
}

TEST_F(PrefsTest, DeleteAllWhileWritesFailHidesTheFileUntilSaved) {
    ASSERT_TRUE(PlayerPrefs::Open(folder.string()));
    ASSERT_TRUE(PlayerPrefs::SetInt("a", 1));
    {
        FullDisk full;
        // The deletion fails on disk but counts at once for readers, so "a" is hidden although the
        // file still has it.
        EXPECT_FALSE(PlayerPrefs::DeleteAll());
        EXPECT_FALSE(PlayerPrefs::HasKey("a"));
        // Set after the DeleteAll, so it must outlive it. Replaying the two in the wrong order
        // would lose "b" as well.
        EXPECT_FALSE(PlayerPrefs::SetInt("b", 2));
        EXPECT_EQ(PlayerPrefs::GetInt("a", -1), -1);
    }
    // Here Save alone brings the waiting changes to the file; no further Set is needed.
    EXPECT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(folder.string()));
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_EQ(PlayerPrefs::GetInt("b"), 2);
}

// Starting on a full disk: the saved progress is read (the file opens read only), new progress
// waits in memory, and lands in the file once there is room.
TEST_F(PrefsTest, AFullDiskAtStartOpensTheProgressReadOnly) {
    ASSERT_TRUE(PlayerPrefs::Open(folder.string()));
    ASSERT_TRUE(PlayerPrefs::SetInt("level", 7));
    ASSERT_TRUE(PlayerPrefs::SetString("skins", "gold"));
    // A clean close leaves the saved values in the main file before the disk fills up.
    PlayerPrefs::Close();
    {
        FullDisk full;
        // True here, unlike for an unusable folder: the file was opened and can be read, and only
        // IsPersistent tells that writes are not landing.
        EXPECT_TRUE(PlayerPrefs::Open(folder.string()));
        EXPECT_FALSE(PlayerPrefs::IsPersistent());
        // The path is still that of the real file, whereas a store in memory gives an empty one.
        EXPECT_EQ(PlayerPrefs::Path(), File().string());
        EXPECT_EQ(PlayerPrefs::GetInt("level"), 7);
        EXPECT_EQ(PlayerPrefs::GetString("skins"), "gold");
        EXPECT_FALSE(PlayerPrefs::SetInt("level", 8));
        // The waiting 8 covers the 7 that is still in the file.
        EXPECT_EQ(PlayerPrefs::GetInt("level"), 8);
    }
    const auto complaints = Complaints();
    // Opening read only and the failed write after it share one log line.
    ASSERT_EQ(complaints.size(), 1u);
    EXPECT_NE(complaints[0].message.find("read only"), std::string::npos);
    // The first write with room again ends the read-only state and also saves the waiting level,
    // which the reopen finds at 8.
    EXPECT_TRUE(PlayerPrefs::SetInt("coins", 3));
    EXPECT_TRUE(PlayerPrefs::IsPersistent());
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(folder.string()));
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 8);
    EXPECT_EQ(PlayerPrefs::GetString("skins"), "gold");
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 3);
}

}  // namespace
