// SQLite's size-class pool: blocks come back for reuse, keep what they held when they move, and
// a saved preference in play (a coin picked up, its balance read back) allocates nothing once
// the store is warm, while every write is still committed at once.
#include "engine/prefs/sqlite_memory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/prefs/player_prefs.h"
#include "support/alloc_counter.h"
#include "support/temp_folder.h"

namespace {

namespace pool = engine::sqlite_memory;

TEST(SqliteMemoryTest, IsSqlitesAllocatorFromTheStart) {
    // In builds without the malloc hooks SQLite stays on malloc, so there is no pool installed to
    // ask about and the test is skipped rather than failed.
    if (!alloc_count::Available()) GTEST_SKIP() << "sanitizer builds keep SQLite on malloc";
    EXPECT_TRUE(pool::Installed());
    EXPECT_TRUE(pool::Install()) << "a second call keeps the answer of the first";
}

TEST(SqliteMemoryTest, FreedBlocksAreReusedWithinTheirClassAndSizesCoverTheAsk) {
    // Each size goes through its own round of allocate, free and allocate again, so a size that
    // lands in the wrong class is named in the failure.
    struct Case {
        int bytes;
    };
    for (const Case c : {Case{1}, Case{40}, Case{41}, Case{4100}, Case{65536}}) {
        void* a = pool::Allocate(c.bytes);
        ASSERT_NE(a, nullptr);
        EXPECT_GE(pool::SizeOf(a), c.bytes);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(a) % 16, 0u) << "as aligned as malloc's";
        // Nothing else is allocated between this free and the next request of the same size, so
        // the pool has to hand back the very same block. Afterwards a is only compared as an
        // address, never read.
        pool::Free(a);
        void* b = pool::Allocate(c.bytes);
        EXPECT_EQ(a, b) << c.bytes << " bytes: the freed block comes back";
        pool::Free(b);
    }
    EXPECT_EQ(pool::Allocate(0), nullptr);
    pool::Free(nullptr);
}

TEST(SqliteMemoryTest, ReallocateKeepsTheContentsAcrossClassesAndBigBlocks) {
    char* p = static_cast<char*>(pool::Allocate(24));
    // Twenty-three characters and the closing zero make exactly 24 bytes, so the copy fills the
    // request and the string comparisons below find their end.
    std::memcpy(p, "twenty-three characters", 24);
    // The block grows from 24 bytes up to 200000 and then shrinks to 100. Every size still holds
    // the 24 bytes of text, so the whole string must survive each move.
    for (int size : {30, 700, 70000, 200000, 100}) {
        p = static_cast<char*>(pool::Reallocate(p, size));
        ASSERT_NE(p, nullptr);
        EXPECT_GE(pool::SizeOf(p), size);
        EXPECT_STREQ(p, "twenty-three characters") << "after moving to " << size << " bytes";
    }
    // This call gives the block up, so no Free follows it.
    EXPECT_EQ(pool::Reallocate(p, 0), nullptr) << "to nothing frees the block";
}

TEST(SqliteMemoryTest, TheCacheOfFreedBlocksStaysWithinItsLimit) {
    std::vector<void*> blocks;
    // Enough blocks to overshoot the limit by about 64 of them. With a limit of 1 MiB, for
    // example, this gives 32 + 64 = 96 blocks, or 3 MiB.
    const size_t count = pool::CacheLimit() / 32768 + 64;
    // All blocks are held at once before the first is freed. Freeing each one straight away would
    // let a single block be reused over and over, and the cache would never fill.
    for (size_t i = 0; i < count; ++i) blocks.push_back(pool::Allocate(32768));
    for (void* b : blocks) pool::Free(b);
    EXPECT_LE(pool::CachedBytes(), pool::CacheLimit());
    // Without this lower bound a pool that kept nothing at all would pass too.
    EXPECT_GT(pool::CachedBytes(), pool::CacheLimit() / 2) << "most of them wait for reuse";
}

TEST(SqliteMemoryTest, SavingAndReadingABalanceInPlayAllocatesNothingOnceWarm) {
    if (!alloc_count::Available()) GTEST_SKIP() << "no malloc hooks in sanitizer builds";
    testing_support::TempFolder folder("sqlite-pool");
    ASSERT_TRUE(engine::PlayerPrefs::Open(folder.path));
    const std::string key = "kCurCoins";
    auto pickUp = [&](int coins) {
        // What a pickup does: the balance's checks read it three ways, then the new one is saved.
        const bool has = engine::PlayerPrefs::HasKey(key);
        const int a = engine::PlayerPrefs::GetInt(key, 0);
        // The two defaults differ on purpose: for a missing key a is 0 and b is -1, so they
        // disagree and the new balance starts from 0. For a saved key both reads give the same
        // number.
        const int b = engine::PlayerPrefs::GetInt(key, -1);
        EXPECT_TRUE(engine::PlayerPrefs::SetInt(key, (has && a == b ? a : 0) + coins));
    };
    // These 50 pickups run before counting starts, so whatever the store allocates on first use is
    // not held against it.
    for (int i = 0; i < 50; ++i) pickUp(1);
    long made = 0;
    {
        alloc_count::Scope scope;
        for (int i = 0; i < 200; ++i) pickUp(1);
        made = scope.Counted().engine;
    }
    EXPECT_EQ(made, 0);
    engine::PlayerPrefs::Close();
    // Reopening the folder makes the balance come from what was saved: 50 warm-up pickups and 200
    // counted ones, one coin each, give 250.
    ASSERT_TRUE(engine::PlayerPrefs::Open(folder.path));
    EXPECT_EQ(engine::PlayerPrefs::GetInt(key), 250) << "every pickup was committed";
    engine::PlayerPrefs::Close();
}

}  // namespace
