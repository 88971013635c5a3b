// Whole-file reads and writes: every way a read or a write can fail gives a reason, and a failed
// write never leaves a torn file or loses the old one.
#include "engine/core/file_io.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/full_disk.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using engine::ReadWholeFile;
using engine::WriteWholeFile;

// Runs whole-file reads and writes inside a temporary folder and checks three things after a call:
// the returned bool, the reason in error, and what is left on disk. The read test goes from one
// good round trip to paths that must fail. The write test puts an old file in place first, so a
// failed write has something to lose, and reads it back afterwards.
class FileIoTest : public ::testing::Test {
protected:
    testing_support::TempFolder temp_{"file-io"};
    // Built from temp_.path, so it must stay declared after temp_: members are initialised in
    // declaration order.
    const fs::path dir{temp_.path};
};

TEST_F(FileIoTest, ReadsGiveTheBytesOrAReason) {
    // The explicit length of 8 keeps the zero byte; without it the string would end after "one".
    const std::string bytes("one\0two\n", 8);
    std::ofstream(dir / "file.bin", std::ios::binary) << bytes;
    std::string text, error;
    ASSERT_TRUE(ReadWholeFile((dir / "file.bin").string(), text, error)) << error;
    EXPECT_EQ(text, bytes);

    const std::pair<std::string, std::string> failures[] = {
        {(dir / "missing").string(), "cannot open: No such file or directory"},
        {dir.string(), "is a directory, not a file"},
        {"/dev/zero", "is not a regular file"},
    };
    for (const auto& [path, reason] : failures) {
        // Filled before the call so the empty check below proves that a failed read clears old
        // text.
        text = "left over";
        EXPECT_FALSE(ReadWholeFile(path, text, error)) << path;
        EXPECT_EQ(error, reason) << path;
        EXPECT_EQ(text, "") << path;
    }
}

TEST_F(FileIoTest, AFailedWriteKeepsTheOldFileAndLeavesNothingBehind) {
    const std::string path = (dir / "shot.png").string();
    std::string error;
    ASSERT_TRUE(WriteWholeFile(path, "old", 3, error)) << error;
    {
        testing_support::FullDisk full;
        EXPECT_FALSE(WriteWholeFile(path, "a longer new text", 17, error));
    }
    EXPECT_EQ(error, "write error: File too large");
    std::string text;
    ASSERT_TRUE(ReadWholeFile(path, text, error));
    EXPECT_EQ(text, "old");
    // The one entry is shot.png itself; a leftover temporary file would make it 2.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1)
        << "no temporary file is left";

    EXPECT_FALSE(WriteWholeFile("/dev/full", "x", 1, error));
    EXPECT_EQ(error, "write error: No space left on device");
    EXPECT_FALSE(WriteWholeFile((dir / "no/such/folder/f").string(), "x", 1, error));
    EXPECT_EQ(error, "cannot create: No such file or directory");

    ASSERT_TRUE(WriteWholeFile(path, "new", 3, error)) << error;
    ASSERT_TRUE(ReadWholeFile(path, text, error));
    EXPECT_EQ(text, "new");
}

}  // namespace
