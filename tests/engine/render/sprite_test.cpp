// Sprite files: rasterised coverage, strict reading with file and key in errors, the shipped icons.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/render/sprite.h"
#include "engine/render/texture.h"

using namespace engine;

namespace {

// Checks sprites at two levels: SpriteLibrary::Rasterize turns JSON text straight into a
// SpriteImage, while LoadFolder, AddImage and Find work on the library's set of loaded sprites and
// their textures. AlphaAt reads the fourth byte of a pixel, its coverage. The library is static
// and shared by the tests, so those that point contentFolder at their own folder clear it and call
// Unload before they delete that folder.
uint8_t AlphaAt(const SpriteImage& img, int x, int y) {
    return img.pixels[(static_cast<size_t>(y) * img.width + x) * 4 + 3];
}

TEST(SpriteRaster, ShapesCoverInsideNotOutsideWithSoftEdges) {
    SpriteImage img;
    std::string error;
    // At scale 1 a unit is a pixel. The cut takes a disc of radius 4 out of one of radius 9.5,
    // which leaves a ring: a probe 7 from the centre hits it, one at the centre falls in the hole.
    ASSERT_TRUE(SpriteLibrary::Rasterize(R"({ "size": [32, 32], "scale": 1, "shapes": [
        { "circle": { "center": [16, 16], "radius": 9.5 }, "color": "#FF0000" },
        { "circle": { "center": [16, 16], "radius": 4 }, "cut": true } ] })",
                                         "t.json", img, error))
        << error;
    EXPECT_EQ(img.width, 32);
    EXPECT_EQ(AlphaAt(img, 16 + 7, 16), 255);  // in the ring left by the cut
    EXPECT_EQ(AlphaAt(img, 16, 16), 0);        // cut out
    EXPECT_EQ(AlphaAt(img, 1, 1), 0);          // outside
    // The edge pixel centred on the rim (radius 9.5) is partly covered (anti-aliased).
    uint8_t edge = AlphaAt(img, 16 + 9, 16);
    EXPECT_GT(edge, 60);
    EXPECT_LT(edge, 200);
    // Row 16, column 23 of a 32 wide image starts at byte (16 * 32 + 23) * 4 = 2140, its red
    // channel. It is the ring pixel whose alpha was checked above.
    EXPECT_EQ(img.pixels[(16 * 32 + 23) * 4], 255);  // red
}

TEST(SpriteRaster, BadFilesNameFileAndKey) {
    struct Case {
        const char* json;
        const char* expected;
    };
    // The expected texts hold the start of each message. In the first case the JSON stops after 29
    // characters, so the error points at column 30, just past the end.
    const Case cases[] = {
        {"{ \"size\": [8, 8], \"shapes\": [", "t.json: line 1, column 30: malformed JSON"},
        {R"({ "shapes": [] })", "t.json: /size: missing"},
        {R"({ "size": [8, 8], "shapes": [], "colour": 1 })", "t.json: /colour: unknown key"},
        {R"({ "size": [8], "shapes": [] })", "t.json: /size: expected [x, y]"},
        {R"({ "size": [8, 8], "shapes": [ { "circle": { "center": [1, 1], "radius": "a" } } ] })",
         "t.json: /shapes/0/circle/radius: expected a number"},
        {R"({ "size": [8, 8], "shapes": [ { "blob": {} } ] })",
         "t.json: /shapes/0/blob: unknown key"},
        {R"({ "size": [8, 8], "shapes": [ { "color": "#FFF" } ] })",
         "t.json: /shapes/0/color: expected a colour"},
        {R"({ "size": [8, 8], "shapes": [ { "polygon": { "points": [[0, 0], [1, 1]] } } ] })",
         "t.json: /shapes/0/polygon/points: expected at least 3 points"},
    };
    for (const Case& c : cases) {
        SpriteImage img;
        std::string error;
        EXPECT_FALSE(SpriteLibrary::Rasterize(c.json, "t.json", img, error)) << c.json;
        // rfind with position 0 can match at the very start and nowhere else, which makes this a
        // test for a prefix. Details after it may vary.
        EXPECT_EQ(error.rfind(c.expected, 0), 0u) << "got: " << error;
    }
}

TEST(SpriteLibraryTest, ShippedIconsLoadIntoOneAtlas) {
    std::vector<std::string> errors;
    int n = SpriteLibrary::LoadFolder(std::string(HUSHRUN_SOURCE_DIR "/content/sprites"), errors);
    // The message is evaluated just on failure, so front() is not called on an empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
    // 14 is the number of names looked up below; more icons may be added without touching this
    // test.
    EXPECT_GE(n, 14);
    for (const char* name : {"hand", "coin", "key", "chest", "gear", "sound", "vibration", "check",
                             "lock", "arrow_left", "arrow_right", "arrow_up", "circle", "button"}) {
        Sprite* s = SpriteLibrary::Find(name);
        ASSERT_NE(s, nullptr) << name;
        EXPECT_EQ(s->texture, SpriteLibrary::atlas());
        // Every icon draws something inside its rect.
        int opaque = 0;
        // The walk stays inside the sprite's own rect on the shared page, so neighbouring icons
        // don't count. Soft edge pixels of alpha 128 or less are left out.
        for (int y = 0; y < static_cast<int>(s->textureRect.height); ++y)
            for (int x = 0; x < static_cast<int>(s->textureRect.width); ++x)
                opaque += s->texture
                              ->GetPixel(static_cast<int>(s->textureRect.x) + x,
                                         static_cast<int>(s->textureRect.y) + y)
                              .a > 128;
        EXPECT_GT(opaque, 100) << name;
    }
    EXPECT_EQ(SpriteLibrary::Find("button")->border.x, 32.0f);
    EXPECT_EQ(SpriteLibrary::Find("nothing"), nullptr);
}

// A folder of sprites in a fresh temporary directory.
std::string SpriteFolder(int count, int side) {
    // mkdtemp writes the final name over the X characters, so it needs a writable array and not a
    // string literal.
    char pattern[] = "/tmp/hushrun-sprites-XXXXXX";
    std::string dir = mkdtemp(pattern);
    // Each file holds one green square that fills its whole image. Its name without the extension,
    // such as big0, is the name Find takes later.
    for (int i = 0; i < count; ++i)
        std::ofstream(dir + "/big" + std::to_string(i) + ".json")
            << "{ \"size\": [" << side << ", " << side
            << "], \"scale\": 1, \"shapes\": [ { \"rect\": "
            << "{ \"min\": [0, 0], \"max\": [" << side << ", " << side
            << "] }, \"color\": \"#00FF00\" } ] }";
    // The folder stays on disk until the caller removes it.
    return dir;
}

TEST(SpriteLibraryTest, AFullAtlasPageGoesOnInANewOne) {
    // Two of these fit across a 2048 page and two down, so the fifth starts a second page.
    const std::string dir = SpriteFolder(5, 1000);
    SpriteLibrary::contentFolder = dir;
    std::vector<std::string> errors;
    EXPECT_EQ(SpriteLibrary::LoadFolder(dir, errors), 5);
    EXPECT_TRUE(errors.empty()) << errors.front();
    int onFirst = 0;
    for (int i = 0; i < 5; ++i) {
        Sprite* s = SpriteLibrary::Find("big" + std::to_string(i));
        ASSERT_NE(s, nullptr);
        ASSERT_NE(s->texture, nullptr);
        // Counts the sprites on the page that atlas() returns. Four of the five must be there,
        // which leaves one for the new page.
        onFirst += s->texture == SpriteLibrary::atlas();
        // The middle of a 1000 pixel square. Green here shows that texture and rect together lead
        // to the sprite's pixels, on the second page too.
        Color32 c = s->texture->GetPixel(static_cast<int>(s->textureRect.x) + 500,
                                         static_cast<int>(s->textureRect.y) + 500);
        EXPECT_EQ(c.g, 255);
        EXPECT_EQ(c.a, 255);
    }
    EXPECT_EQ(onFirst, 4);
    SpriteLibrary::contentFolder.clear();
    SpriteLibrary::Unload();
    std::filesystem::remove_all(dir);
}

TEST(SpriteLibraryTest, ImagesAddedAtRunTimeAreFoundBesideTheFiles) {
    const std::string dir = SpriteFolder(1, 8);
    // Drops whatever earlier tests left loaded, so the new folder has to be read on demand: this
    // test makes no LoadFolder call of its own.
    SpriteLibrary::Unload();
    SpriteLibrary::contentFolder = dir;
    SpriteImage img;
    img.width = 4;
    img.height = 2;
    img.pixels.assign(4 * 2 * 4, 0);
    // Row 1, column 3 of a 4 wide image is byte (1 * 4 + 3) * 4 = 28. GetPixel(3, 1) must find it
    // again below, which would catch a flipped or shifted copy.
    img.pixels[(1 * 4 + 3) * 4 + 0] = 200;  // top-right pixel, red
    Sprite* made = SpriteLibrary::AddImage("made", img);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(SpriteLibrary::Find("made"), made) << "the folder load before it keeps it";
    EXPECT_NE(SpriteLibrary::Find("big0"), nullptr);
    EXPECT_NE(made->texture, SpriteLibrary::atlas());
    EXPECT_EQ(made->size, Vector2(4, 2));
    EXPECT_EQ(made->texture->GetPixel(3, 1).r, 200);
    EXPECT_EQ(SpriteLibrary::AddImage("broken", SpriteImage{}), nullptr);
    // Unload has to forget images added at run time as well as those from files.
    SpriteLibrary::Unload();
    EXPECT_EQ(SpriteLibrary::Find("made"), nullptr);
    SpriteLibrary::contentFolder.clear();
    // The lookup above ran with contentFolder still set and may have loaded the files again, so
    // the library is emptied once more after the folder is cleared.
    SpriteLibrary::Unload();
    std::filesystem::remove_all(dir);
}

}  // namespace
