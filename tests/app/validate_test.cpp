// hushrun --validate over a deliberately broken content folder: every error is listed, each
// naming its file, pointer and expectation.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "app/validate.h"
#include "engine/core/content.h"
#include "engine/core/layers.h"
#include "engine/render/sprite.h"
#include "support/engine_fixture.h"
#include "support/temp_folder.h"

namespace {

// Runs the validator over three kinds of folder: a broken one from the test data, a small valid
// one built on the spot, and one that does not exist. The errors are compared as full text lines
// where the wording matters, so a changed message must be changed here too. Validation moves
// static state to the folder it checks, and TearDown points the content root and the layer names
// back at the defaults.
class ValidateTest : public testing_support::EngineTest {
protected:
    void TearDown() override {
        engine::Content::SetRoot(app::DefaultContentDir());
        engine::LayerMask::ResetLayerNames();
        EngineTest::TearDown();
    }
};

TEST_F(ValidateTest, ListsEveryErrorOfTheBrokenFolder) {
    auto errors = app::ValidateContent(HUSHRUN_TEST_DATA "/broken_content");
    std::vector<std::string> lines;
    for (auto& e : errors) lines.push_back(e.ToString());
    // Object 2 of the scene appears twice, for its position and for its component type: one error
    // in an object does not hide the next.
    const std::vector<std::string> expected = {
        "project.json: /layers/40: layer key '40' is not a layer number from 0 to 31",
        "project.json: /scenes/1: there is no scene file 'scenes/missing.json'",
        "project.json: /physics/fixedDeltaTime: expected a time step from 0.0001 to 1 seconds, got "
        "the number 0",
        "assets/coins.json: /type: unknown data asset type 'CoinPurse'",
        "assets/torn.json: line 2, column 1: malformed JSON: syntax error while parsing object - "
        "unexpected end of input; expected '}'",
        "prefabs/loop.json: /objects/0/prefab: prefab cycle: prefabs/loop.json -> "
        "prefabs/loop.json",
        // A broken project installs nothing, so the scenes are checked against the default layers.
        "scenes/level.json: /objects/0/layer: unknown layer 'Grund'",
        "scenes/level.json: /objects/1/id: duplicate id 'floor'",
        "scenes/level.json: /objects/2/transform/position: expected a Vector3 as [x, y, z], got "
        "an array of 2",
        "scenes/level.json: /objects/2/components/0/type: unknown component type 'Transfrom' (did "
        "you mean 'Transform'?)",
        "scenes/level.json: /objects/3/parent: dangling reference: no object with id 'ceiling' in "
        "this file",
        "scenes/level.json: /objects/4/components/0/fields/enabld: unknown field 'enabld' of "
        "'Behaviour' (did you mean 'enabled'?)",
    };
    // The search ignores order. Since the expected texts all differ, finding each one and then
    // matching the size below leaves no room for an extra or repeated error.
    for (const std::string& e : expected)
        EXPECT_NE(std::find(lines.begin(), lines.end(), e), lines.end()) << "missing: " << e;
    EXPECT_EQ(lines.size(), expected.size()) << testing::PrintToString(lines);
}

TEST_F(ValidateTest, SpritesResolveInTheFolderBeingChecked) {
    namespace fs = std::filesystem;
    const testing_support::TempFolder folder{"validate-sprites"};
    const fs::path dir = folder.path;
    fs::create_directories(dir / "scenes");
    fs::create_directories(dir / "sprites");
    std::ofstream(dir / "project.json") << R"({ "scenes": ["scenes/s.json"] })";
    std::ofstream(dir / "sprites" / "only_here.json")
        << R"({ "size": [8, 8], "shapes": [ { "circle": { "center": [4, 4], "radius": 3 } } ] })";
    // The scene names a sprite that exists just in this folder, so it resolves only if the
    // validator looks in the sprites of the folder being checked.
    std::ofstream(dir / "scenes" / "s.json") << R"({ "objects": [ { "components": [
        { "type": "SpriteRenderer", "fields": { "sprite": "only_here" } } ] } ] })";
    // The game's own sprites were loaded before (as in a run that validates later).
    ASSERT_NE(engine::SpriteLibrary::Find("coin"), nullptr);
    auto errors = app::ValidateContent(dir.string());
    std::vector<std::string> lines;
    for (auto& e : errors) lines.push_back(e.ToString());
    EXPECT_TRUE(lines.empty()) << testing::PrintToString(lines);
    // TearDown does not touch the sprite library, so this test unloads it itself. Otherwise later
    // tests in the process could meet the sprites of a temporary folder.
    engine::SpriteLibrary::Unload();
}

TEST_F(ValidateTest, AMissingFolderIsAnError) {
    auto errors = app::ValidateContent(HUSHRUN_TEST_DATA "/no_such_folder");
    // The ASSERT stops the test before errors[0] is read from an empty list.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].message, "there is no content folder here");
}

}  // namespace
