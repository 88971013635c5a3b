// An installed game finds its content beside its binary, and only a real content folder counts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/icon.h"
#include "app/validate.h"

namespace {

namespace fs = std::filesystem;

TEST(InstallLayoutTest, ContentIsFoundUnderTheDataFolderBesideTheBinary) {
    char pattern[] = "/tmp/hushrun-install-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path prefix = pattern;
    fs::create_directories(prefix / "bin");
    const std::string exe = (prefix / "bin" / "hushrun").string();
    EXPECT_EQ(app::InstalledContentDir(exe), "") << "no content folder yet";
    fs::create_directories(prefix / "share" / "hushrun" / "content");
    EXPECT_EQ(app::InstalledContentDir(exe), "") << "a folder without project.json is no content";
    std::ofstream(prefix / "share" / "hushrun" / "content" / "project.json") << "{}";
    EXPECT_EQ(app::InstalledContentDir(exe), (prefix / "share" / "hushrun" / "content").string());
    // A build tree's binary has none: the source tree's content is the default there.
    EXPECT_EQ(app::DefaultContentDir(), std::string(HUSHRUN_SOURCE_DIR "/content"));
    fs::remove_all(prefix);
}

TEST(InstallLayoutTest, TheIconIsAnOpaqueRoundedTileWithAFigure) {
    const int size = 64;
    const auto px = app::DrawIcon(size);
    ASSERT_EQ(px.size(), static_cast<size_t>(size * size * 4));
    auto at = [&](int x, int y) { return &px[(static_cast<size_t>(y) * size + x) * 4]; };
    EXPECT_EQ(at(0, 0)[3], 0) << "rounded corners are transparent";
    EXPECT_EQ(at(size / 2, 2)[3], 255) << "the tile is opaque";
    // The runner's head is near white on the dark tile.
    const uint8_t* head = at(size / 2 - 1, size * 31 / 100);
    EXPECT_GT(head[0] + head[1] + head[2], 700);
    const uint8_t* bg = at(size / 8, size * 7 / 8);
    EXPECT_LT(bg[0] + bg[1] + bg[2], 200);
    std::string error;
    EXPECT_FALSE(app::WriteIconPng("/tmp/icon.png", 8, error));
    EXPECT_NE(error.find("16 to 1024"), std::string::npos);
}

}  // namespace
