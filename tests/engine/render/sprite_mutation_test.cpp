// Corrupted sprite files: every mutant of a shipped sprite rasterises or is refused with an error
// naming the file and the key, never a crash.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/render/sprite.h"
#include "support/mutations.h"

namespace {

using engine::SpriteImage;
using engine::SpriteLibrary;

std::string ReadSprite(const std::string& name) {
    std::ifstream in(HUSHRUN_SOURCE_DIR "/content/sprites/" + name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(SpriteMutations, EveryMutantRasterisesOrNamesFileAndKey) {
    // A glyph, polygons and strokes, rounded rects and rings between them.
    for (const char* name : {"coin.json", "gear.json", "chest.json", "sound.json"}) {
        const std::string valid = ReadSprite(name);
        ASSERT_FALSE(valid.empty()) << name;
        for (const auto& m : mutations::JsonMutants(valid, 77, 2)) {
            SpriteImage img;
            std::string error;
            if (SpriteLibrary::Rasterize(m.text, name, img, error)) {
                EXPECT_GE(img.width, 1) << name << ", " << m.how;
                EXPECT_EQ(img.pixels.size(), static_cast<size_t>(img.width) * img.height * 4)
                    << name << ", " << m.how;
                continue;
            }
            const std::string prefix = std::string(name) + ": ";
            ASSERT_EQ(error.rfind(prefix, 0), 0u) << m.how << ": " << error.substr(0, 200);
            const std::string rest = error.substr(prefix.size());
            // Malformed text is named by line and column, bad values by their pointer.
            EXPECT_TRUE(rest.rfind("line ", 0) == 0 || rest.rfind("/", 0) == 0)
                << name << ", " << m.how << ": " << error.substr(0, 200);
        }
    }
}

// Sizes that pass each check alone but would rasterise an image far beyond the atlas, and
// numbers beyond a float.
TEST(SpriteMutations, HugeSizesAreRefusedBeforeAnythingIsAllocated) {
    struct Case {
        const char* json;
        const char* expected;
    };
    const Case cases[] = {
        {R"({ "size": [1024, 1024], "scale": 8, "shapes": [] })",
         "t.json: /scale: expected a scale that keeps the image within 2048 pixels"},
        {R"({ "size": [8, 8], "shapes": [ { "glyph": { "text": "A", "center": [4, 4],
            "size": 1e300 } } ] })",
         "t.json: /shapes/0/glyph/size: expected a number from -1000000 to 1000000"},
        {R"({ "size": [8, 8], "shapes": [ { "glyph": { "text": "A", "center": [4, 4],
            "size": 5000 } } ] })",
         "t.json: /shapes/0/glyph/size: expected a glyph of at most 2048 pixels once scaled"},
        {R"({ "size": [8, 8], "shapes": [ { "circle": { "center": [1e39, 4], "radius": 2 } } ] })",
         "t.json: /shapes/0/circle/center/0: expected a number from -1000000 to 1000000"},
        {R"({ "size": [8, 8], "shapes": [ { "circle": { "center": [4, 4], "radius": 1e999 } } ] })",
         "t.json: line 1, column 77: malformed JSON: number overflow parsing '1e999'"},
    };
    for (const Case& c : cases) {
        SpriteImage img;
        std::string error;
        EXPECT_FALSE(SpriteLibrary::Rasterize(c.json, "t.json", img, error)) << c.json;
        EXPECT_EQ(error.rfind(c.expected, 0), 0u) << "got: " << error;
    }
}

}  // namespace
