// PlayerPrefs values: typed round trips, defaults, replacing, deleting, awkward text, reopening.
#include "engine/prefs/player_prefs.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/prefs/prefs_fixture.h"

namespace {

using engine::PlayerPrefs;
using prefs_test::PrefsTest;

// Keys and values that would break a store that pasted text into SQL or mangled bytes.
const std::vector<std::string> AWKWARD_TEXT = {
    "",
    "plain",
    "it's \"quoted\"",
    "a;b;c;",
    "'); DROP TABLE prefs; --",
    "\" OR 1=1 --",
    "%_\\ wildcards and backslash",
    "ключ",
    "🙂 emoji 🥷",
    "line\nbreak\ttab",
    std::string(100000, 'x'),
};

// Closing first means that what is read afterwards has to come from the file and not from anything
// the old session held.
void Reopen(const std::filesystem::path& folder) {
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(folder.string()));
}

TEST_F(PrefsTest, TypedValuesRoundTripExactlyAcrossReopen) {
    ASSERT_TRUE(PlayerPrefs::Open(folder.string()));
    EXPECT_TRUE(PlayerPrefs::IsPersistent());
    EXPECT_EQ(PlayerPrefs::Path(), File().string());

    // Both ends of the int range are included, so storage that narrowed the value or lost its sign
    // would show.
    const int ints[] = {0, 1, -1, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()};
    // These are the floats that a trip through decimal text or a plain comparison tends to lose:
    // the sign of zero, subnormals, infinity and the bits inside a NaN.
    const float floats[] = {0.1f,
                            -0.0f,
                            1e-45f,  // smallest subnormal
                            std::numeric_limits<float>::max(),
                            -std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN(),
                            std::bit_cast<float>(0x7fc01234u)};  // NaN with a payload
    // The prefixes i, f and s keep the three groups apart, since index 0 exists in each of them
    // and a later Set would replace the earlier value.
    for (size_t i = 0; i < std::size(ints); ++i)
        PlayerPrefs::SetInt("i" + std::to_string(i), ints[i]);
    for (size_t i = 0; i < std::size(floats); ++i)
        PlayerPrefs::SetFloat("f" + std::to_string(i), floats[i]);
    for (size_t i = 0; i < AWKWARD_TEXT.size(); ++i)
        PlayerPrefs::SetString("s" + std::to_string(i), AWKWARD_TEXT[i]);

    // The first pass reads in the session that wrote the values. The Reopen at its end makes the
    // second pass read what reached the file.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "same session" : "after reopen");
        for (size_t i = 0; i < std::size(ints); ++i)
            EXPECT_EQ(PlayerPrefs::GetInt("i" + std::to_string(i), 12345), ints[i]) << i;
        for (size_t i = 0; i < std::size(floats); ++i) {
            // The default 12345 is not among the stored values, so a lost key cannot pass for a
            // stored one.
            const float got = PlayerPrefs::GetFloat("f" + std::to_string(i), 12345.0f);
            // Bits are compared because == would accept 0.0f for -0.0f and would reject a NaN even
            // against itself.
            EXPECT_EQ(std::bit_cast<std::uint32_t>(got), std::bit_cast<std::uint32_t>(floats[i]))
                << i;
        }
        for (size_t i = 0; i < AWKWARD_TEXT.size(); ++i)
            EXPECT_EQ(PlayerPrefs::GetString("s" + std::to_string(i), "default"), AWKWARD_TEXT[i])
                << i;
        Reopen(folder);
    }
    EXPECT_TRUE(Complaints().empty());
}

// Uses the awkward texts as keys instead of values. Each key gets its own number, so two keys that
// were merged would give one of them the wrong value.
TEST_F(PrefsTest, AwkwardKeysAreKeptApartAndDoNotTouchTheTable) {
    ASSERT_TRUE(PlayerPrefs::Open(folder.string()));
    // The value is the index plus 100: "plain" at index 1 holds 101, and the 100000-character key
    // at index 10 holds 110.
    for (size_t i = 0; i < AWKWARD_TEXT.size(); ++i)
        PlayerPrefs::SetInt(AWKWARD_TEXT[i], static_cast<int>(i) + 100);
    // Removes the key at index 4 only. If its text ran as SQL the other keys would vanish with the
    // table.
    PlayerPrefs::DeleteKey("'); DROP TABLE prefs; --");
    Reopen(folder);
    for (size_t i = 0; i < AWKWARD_TEXT.size(); ++i) {
        // The deleted key must be absent and give the default -1, while its ten neighbours keep
        // their numbers.
        const bool deleted = AWKWARD_TEXT[i] == "'); DROP TABLE prefs; --";
        EXPECT_EQ(PlayerPrefs::HasKey(AWKWARD_TEXT[i]), !deleted) << i;
        EXPECT_EQ(PlayerPrefs::GetInt(AWKWARD_TEXT[i], -1), deleted ? -1 : int(i) + 100) << i;
    }
    // Keys are compared as exact bytes: no case folding, no wildcard, no trimming.
    EXPECT_FALSE(PlayerPrefs::HasKey("PLAIN"));
    // As a LIKE pattern "%" would match every key, so finding nothing shows that the lookup is a
    // plain comparison.
    EXPECT_FALSE(PlayerPrefs::HasKey("%"));
    EXPECT_FALSE(PlayerPrefs::HasKey("plain "));
}

// Reads four stored keys and one missing key through all three getters. Only the getter of the
// stored type may give the value; the other two must give the caller's default.
TEST_F(PrefsTest, GetGivesTheDefaultWhenMissingOrOfAnotherType) {
    ASSERT_TRUE(PlayerPrefs::Open(folder.string()));
    PlayerPrefs::SetInt("int", 42);
    PlayerPrefs::SetFloat("float", 0.25f);
    PlayerPrefs::SetString("string", "text");
    // Text that looks like a number stays text: GetInt must give 7 here, not 42.
    PlayerPrefs::SetString("numeric string", "42");
    struct Case {
        const char* key;
        int asInt;
        // 0.25f and 2.5f are exact in binary, so these floats can be compared with ==.
        float asFloat;
        std::string asString;
    };
    // Defaults used below: 7, 2.5f, "dflt".
    const Case cases[] = {
        {"int", 42, 2.5f, "dflt"},    {"float", 7, 0.25f, "dflt"},
        {"string", 7, 2.5f, "text"},  {"numeric string", 7, 2.5f, "42"},
        {"missing", 7, 2.5f, "dflt"},
    };
    // The second pass repeats the table after a reopen, which shows that the type is stored along
    // with the value.
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.key) + (pass ? " after reopen" : ""));
            EXPECT_EQ(PlayerPrefs::GetInt(c.key, 7), c.asInt);
            EXPECT_EQ(PlayerPrefs::GetFloat(c.key, 2.5f), c.asFloat);
            EXPECT_EQ(PlayerPrefs::GetString(c.key, "dflt"), c.asString);
            // HasKey does not look at the type, so it is true for each key but "missing", even
            // where two of the three getters fall back to defaults.
            EXPECT_EQ(PlayerPrefs::HasKey(c.key), std::string(c.key) != "missing");
        }
        Reopen(folder);
    }
    // The parameter defaults.
    EXPECT_EQ(PlayerPrefs::GetInt("missing"), 0);
    EXPECT_EQ(PlayerPrefs::GetFloat("missing"), 0.0f);
    EXPECT_EQ(PlayerPrefs::GetString("missing"), "");
}

// A key holds one value of one type. Setting another type must drop the old value, not keep an int
// and a string side by side under the same name.
TEST_F(PrefsTest, SetOfAnotherTypeReplacesTheValue) {
    ASSERT_TRUE(PlayerPrefs::Open(folder.string()));
    PlayerPrefs::SetInt("level", 3);
    PlayerPrefs::SetString("level", "three");
    EXPECT_EQ(PlayerPrefs::GetInt("level", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetString("level"), "three");
    // Two more changes of type follow without a read between them, so after the reopen only the
    // last one, the int 4, may be left.
    PlayerPrefs::SetFloat("level", 3.5f);
    PlayerPrefs::SetInt("level", 4);
    Reopen(folder);
    EXPECT_EQ(PlayerPrefs::GetInt("level", -1), 4);
    EXPECT_EQ(PlayerPrefs::GetFloat("level", -1.0f), -1.0f);
    EXPECT_EQ(PlayerPrefs::GetString("level", "none"), "none");
    // One key deletion removes it whatever type it last held.
    PlayerPrefs::DeleteKey("level");
    EXPECT_FALSE(PlayerPrefs::HasKey("level"));
}

TEST_F(PrefsTest, DeleteKeyAndDeleteAllLastAcrossReopen) {
    ASSERT_TRUE(PlayerPrefs::Open(folder.string()));
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetFloat("b", 2.0f);
    PlayerPrefs::SetString("c", "3");
    PlayerPrefs::DeleteKey("b");
    // Deleting a key that does not exist is no error; the check for complaints at the end covers
    // this call too.
    PlayerPrefs::DeleteKey("never set");
    Reopen(folder);
    EXPECT_TRUE(PlayerPrefs::HasKey("a"));
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
    EXPECT_TRUE(PlayerPrefs::HasKey("c"));

    PlayerPrefs::DeleteAll();
    Reopen(folder);
    // "b" was already gone before DeleteAll, and emptying the store must not bring it back.
    for (const char* key : {"a", "b", "c"}) EXPECT_FALSE(PlayerPrefs::HasKey(key)) << key;
    // The store is still usable after it was emptied.
    PlayerPrefs::SetInt("a", 5);
    Reopen(folder);
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 5);
    EXPECT_TRUE(Complaints().empty());
}

// Switches between two folders without calling Close. The same key gets a different value in each,
// so a write that went to the wrong store would be seen.
TEST_F(PrefsTest, OpenClosesThePreviousStore) {
    // This only builds the path; nothing exists there until Open makes it.
    const auto other = folder / "other";
    ASSERT_TRUE(PlayerPrefs::Open(folder.string()));
    PlayerPrefs::SetInt("where", 1);
    ASSERT_TRUE(PlayerPrefs::Open(other.string()));  // creates the missing folder
    EXPECT_EQ(PlayerPrefs::Path(), (other / "prefs.sqlite3").string());
    EXPECT_FALSE(PlayerPrefs::HasKey("where"));
    PlayerPrefs::SetInt("where", 2);
    // Going back must give 1. A 2 would mean that the second write had landed in the first store.
    ASSERT_TRUE(PlayerPrefs::Open(folder.string()));
    EXPECT_EQ(PlayerPrefs::GetInt("where"), 1);

    PlayerPrefs::Close();
    EXPECT_FALSE(PlayerPrefs::IsOpen());
    EXPECT_FALSE(PlayerPrefs::IsPersistent());
    EXPECT_EQ(PlayerPrefs::Path(), "");
}

TEST_F(PrefsTest, FirstCallOpensTheDefaultFolder) {
    // Setting the default folder only records it, as the next check shows; the store opens on the
    // first real call.
    PlayerPrefs::SetDefaultFolder(folder.string());
    EXPECT_FALSE(PlayerPrefs::IsOpen());
    PlayerPrefs::SetInt("lazy", 9);
    EXPECT_TRUE(PlayerPrefs::IsPersistent());
    EXPECT_EQ(PlayerPrefs::Path(), File().string());
    // The reopen names the folder outright, so finding the value proves that the first write went
    // to the same file.
    Reopen(folder);
    EXPECT_EQ(PlayerPrefs::GetInt("lazy"), 9);
    EXPECT_TRUE(Complaints().empty());
}

// The fixture has closed the store and cleared the default folder, so the first Set finds nowhere
// to write and falls back to memory.
TEST_F(PrefsTest, WithoutAFolderTheStoreLivesInMemoryAndWarnsOnce) {
    PlayerPrefs::SetInt("volatile", 1);
    PlayerPrefs::SetString("volatile2", "x");
    EXPECT_TRUE(PlayerPrefs::IsOpen());
    EXPECT_FALSE(PlayerPrefs::IsPersistent());
    EXPECT_EQ(PlayerPrefs::GetInt("volatile"), 1);
    EXPECT_EQ(PlayerPrefs::GetString("volatile2"), "x");
    // Save has no file to write to here, and it must not add a second warning to the one from the
    // first call.
    PlayerPrefs::Save();
    ASSERT_EQ(Complaints().size(), 1u);
    EXPECT_EQ(Complaints()[0].level, engine::LogLevel::Warning);
    EXPECT_NE(Complaints()[0].message.find("in memory"), std::string::npos);
    // Memory is gone once closed.
    PlayerPrefs::Close();
    EXPECT_FALSE(PlayerPrefs::HasKey("volatile"));
}

TEST_F(PrefsTest, SaveFoldsTheLogIntoTheMainFile) {
    ASSERT_TRUE(PlayerPrefs::Open(folder.string()));
    // Each write goes to the write-ahead log first, which is why the log must exist and hold bytes
    // before Save.
    for (int i = 0; i < 200; ++i) PlayerPrefs::SetInt("k" + std::to_string(i), i);
    const auto wal = folder / "prefs.sqlite3-wal";
    ASSERT_TRUE(std::filesystem::exists(wal));
    EXPECT_GT(std::filesystem::file_size(wal), 0u);
    PlayerPrefs::Save();
    // A size of zero is stricter than "checkpointed": SQLite can copy the log into the main file
    // and still leave the log at its old length.
    EXPECT_EQ(std::filesystem::file_size(wal), 0u);
    // With the log empty, the main file alone holds every value (copied while still open,
    // since closing would checkpoint anyway).
    const auto copy = folder / "copy";
    std::filesystem::create_directory(copy);
    // Only the main file is copied. A value still waiting in the log would be missing from the
    // copy.
    std::filesystem::copy_file(File(), copy / "prefs.sqlite3");
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(copy.string()));
    // k199 was written last, so it is the value most likely to be still in the log if Save had
    // stopped short.
    EXPECT_EQ(PlayerPrefs::GetInt("k199", -1), 199);
}

}  // namespace

TEST_F(PrefsTest, AGroupOfIntsIsStoredTogether) {
    ASSERT_TRUE(PlayerPrefs::Open(folder.string()));
    // Gives one key of the group an earlier value of another type, so the group has to replace it
    // just as a single SetInt would.
    PlayerPrefs::SetString("coins", "replaced by an int");
    PlayerPrefs::SetInts({{"coins", 450}, {"skin_0_3", 1}, {"page_cost_0", 2}});
    // An empty group is allowed and must leave the values of the group before it alone.
    PlayerPrefs::SetInts({});
    Reopen(folder);
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 450);
    EXPECT_EQ(PlayerPrefs::GetInt("skin_0_3"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("page_cost_0"), 2);
    PlayerPrefs::SetInt("after", 1);  // single writes still commit after a group
    Reopen(folder);
    EXPECT_EQ(PlayerPrefs::GetInt("after"), 1);
}
