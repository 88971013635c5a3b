// The validator on hostile content folders built per case: prefabs that multiply without end,
// paths that leave the folder, settings out of range, a folder where a file should be, broken
// sprites and animation, long texts with multi-byte characters, and errors that would repeat.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app/validate.h"
#include "engine/core/content.h"
#include "engine/core/layers.h"
#include "engine/render/sprite.h"
#include "support/engine_fixture.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Each test builds a small content folder on disk, runs the validator over it and checks the
// errors as text lines. Write lays down the files, Validate turns the error list into strings, and
// CountContaining tells how many lines mention a text. Files stay between two Write calls of one
// test, so a loop over cases overwrites or removes what the case before left. Validation reaches
// static state (content root, layer names, sprite library), which TearDown puts back for the tests
// that follow.
class ValidateBoundsTest : public testing_support::EngineTest {
protected:
    void TearDown() override {
        engine::Content::SetRoot(app::DefaultContentDir());
        engine::LayerMask::ResetLayerNames();
        engine::SpriteLibrary::Unload();
        EngineTest::TearDown();
    }
    // Writes each file (content path -> text); a project.json of defaults unless given.
    void Write(std::map<std::string, std::string> files) {
        // The map is taken by value so that this entry can be added. try_emplace leaves a
        // project.json the case brought untouched.
        files.try_emplace("project.json", "{}");
        for (const auto& [path, text] : files) {
            // An ofstream creates no folders, so the parent must exist first. The unnamed stream
            // closes at the end of its statement, so the text is on disk before Validate reads it.
            fs::create_directories((root / path).parent_path());
            std::ofstream(root / path) << text;
        }
    }
    std::vector<std::string> Validate() {
        std::vector<std::string> lines;
        for (const auto& e : app::ValidateContent(root.string())) lines.push_back(e.ToString());
        return lines;
    }
    // Counts lines, not occurrences: a line that holds the text twice still counts once. That lets
    // a test say that an error is listed exactly once.
    static size_t CountContaining(const std::vector<std::string>& lines, const std::string& part) {
        return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [&](const auto& l) {
            return l.find(part) != std::string::npos;
        }));
    }
    testing_support::TempFolder temp_{"validate"};
    // Members are initialised in the order they are declared, so root must stay below temp_, whose
    // path it reads.
    const fs::path root{temp_.path};
};

// Prefab i holds `fanOut` instances of prefab i+1; the last one is a plain object.
std::map<std::string, std::string> MultiplyingPrefabs(int count, int fanOut) {
    std::map<std::string, std::string> files;
    for (int i = 0; i < count; ++i) {
        std::string objects = "{\"id\": \"root\"}";
        // The first condition ends the chain: the last prefab gets no instances, only its root
        // object. With count 3 and fanOut 2, p0 holds two p1, each p1 holds two p2, and p2 is
        // plain.
        for (int k = 0; i + 1 < count && k < fanOut; ++k)
            objects += ", {\"prefab\": \"prefabs/p" + std::to_string(i + 1) +
                       ".json\", \"parent\": \"root\"}";
        files["prefabs/p" + std::to_string(i) + ".json"] = "{\"objects\": [" + objects + "]}";
    }
    files["scenes/level.json"] = R"({"objects": [{"prefab": "prefabs/p0.json"}]})";
    return files;
}

TEST_F(ValidateBoundsTest, PrefabExpansionStopsAtItsDepthAndObjectLimits) {
    struct Case {
        const char* what;
        int count, fanOut;
        const char* error;
    };
    // Each case trips one limit only. 25 levels pass the depth of 16. Seven prefabs stay within
    // that depth, but build 1 + 10 + 100 + ... + 1000000 = 1111111 objects, well over 200000.
    const Case cases[] = {
        // Unbounded, 2^25 objects: this hung the validator and the game.
        {"25 levels of two", 25, 2, "prefabs nested too deep: more than 16 levels"},
        {"6 levels of ten", 7, 10,
         "too many objects: with its prefabs expanded this file builds "
         "more than 200000 objects"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The first case leaves p0 to p24, and the second writes just p0 to p6. The stale p7 to
        // p24 would still form a chain of 18 levels and could bring a depth error into the case
        // about the object count.
        fs::remove_all(root / "prefabs");
        Write(MultiplyingPrefabs(c.count, c.fanOut));
        const auto lines = Validate();
        // Reported at the entry of the file that expands too far, once per file.
        EXPECT_EQ(CountContaining(lines, std::string("scenes/level.json: /objects/0: ") + c.error),
                  1u)
            << testing::PrintToString(lines);
        // Prefabs below p0 can pass the limit too (p1 of the deep chain still spans 24 levels), so
        // the total is not fixed. Equal counts show that no other kind of error was reported at an
        // object.
        EXPECT_EQ(CountContaining(lines, c.error), CountContaining(lines, ": /objects/"));
    }
}

TEST_F(ValidateBoundsTest, ContentPathsMayNotLeaveTheFolder) {
    // A valid prefab really lies where the '..' path leads, so the path has to be refused for its
    // form and not because the file is absent. prefabs/ok.json below also makes the prefabs folder
    // exist, which the system needs to walk through 'prefabs/..'.
    std::ofstream(root.parent_path() / "outside.json") << R"({"objects": [{"id": "x"}]})";
    Write({
        {"scenes/level.json", R"({"objects": [
            {"prefab": "prefabs/../../outside.json"},
            {"prefab": "/tmp/outside.json"}]})"},
        {"prefabs/ok.json", R"({"objects": [{"id": "x"}]})"},
    });
    const auto lines = Validate();
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "scenes/level.json: /objects/0/prefab: content path "
                         "'prefabs/../../outside.json' has a '..' part; paths may not leave the "
                         "content folder",
                         "scenes/level.json: /objects/1/prefab: content path '/tmp/outside.json' "
                         "is absolute; paths are relative to the content folder",
                     }));
    // This file lies beside the temporary folder, not in it, so the test removes it by hand.
    fs::remove(root.parent_path() / "outside.json");
}

TEST_F(ValidateBoundsTest, ProjectSettingsOutOfRangeAreErrors) {
    struct Case {
        const char* project;
        const char* error;
    };
    // The two delays are texts that a lenient parse such as strtod would take: it reads "nan" as a
    // number and stops at the "s" of "0.5s" with 0.5. The gravity of -1e30 fits a float, so only
    // the range check can refuse it.
    const Case cases[] = {
        {R"({"canvas": {"referenceResolution": [0, 1920]}})",
         "project.json: /canvas/referenceResolution: expected a width and height from 1 to 100000 "
         "pixels"},
        {R"({"physics": {"gravity": [0, -1e30, 0]}})",
         "project.json: /physics/gravity: expected a gravity with each part from -10000 to 10000"},
        {R"({"physics": {"defaultMaxAngularVelocity": -1}})",
         "project.json: /physics/defaultMaxAngularVelocity: expected an angular velocity from 0"},
        {R"({"app": {"sdkInitDelay": "nan"}})",
         "project.json: /app/sdkInitDelay: expected a delay in seconds from 0 to 60"},
        {R"({"app": {"sdkInitDelay": "0.5s"}})",
         "project.json: /app/sdkInitDelay: expected a delay in seconds from 0 to 60"},
        {R"({"app": {"cipherKey": "short"}})",
         "project.json: /app/cipherKey: expected exactly 8 bytes of text (it has 5)"},
        {R"({"app": {"cipherIV": "much too long"}})",
         "project.json: /app/cipherIV: expected exactly 8 bytes of text (it has 13)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.project);
        Write({{"project.json", c.project}});
        const auto lines = Validate();
        // Exactly one error shows that the bad value causes no follow-up errors, and the ASSERT
        // guards lines[0] below.
        ASSERT_EQ(lines.size(), 1u) << testing::PrintToString(lines);
        // Only the start is compared, so a message may go on, for instance with the value it got.
        EXPECT_EQ(lines[0].substr(0, std::string(c.error).size()), c.error);
    }
    // Accepted values close the test: a delay of "0" sits on the lower edge of its range, and both
    // texts have exactly 8 bytes.
    Write({{"project.json",
            R"({"canvas": {"referenceResolution": [720, 1280]},
                "app": {"sdkInitDelay": "0", "cipherKey": "Hushrun8", "cipherIV": "12345678"}})"}});
    EXPECT_TRUE(Validate().empty());
}

TEST_F(ValidateBoundsTest, AFolderInPlaceOfAFileIsSaidSo) {
    // Write is not used here, since it would try to put a project.json file where this folder
    // stands.
    fs::create_directories(root / "project.json");
    const auto lines = Validate();
    ASSERT_GE(lines.size(), 1u);
    EXPECT_NE(lines[0].find("project.json: cannot read the file (is a directory, not a file"),
              std::string::npos)
        << lines[0];
    // On Linux a folder can be opened for reading and only the read fails. Taken as empty text, it
    // would be reported as bad JSON, which would hide the real cause.
    EXPECT_EQ(CountContaining(lines, "malformed JSON"), 0u);
}

TEST_F(ValidateBoundsTest, SpritesAndAnimationAreValidatedFromTheChosenFolder) {
    Write({
        {"sprites/good.json",
         R"({"size": [8, 8], "shapes": [{"rect": {"min": [0, 0], "max": [8, 8]}, "color": "#FFFFFF"}]})"},
        {"sprites/bad.json", R"({"size": [8, 8], "shapes": [{"blob": {}}]})"},
        {"animation/bad.json", R"({"states": []})"},
        {"animation/clips/bad.json", R"({"length": "long"})"},
    });
    const auto lines = Validate();
    EXPECT_EQ(lines.size(), 3u) << testing::PrintToString(lines);
    EXPECT_EQ(CountContaining(lines, "sprites/bad.json: "), 1u) << testing::PrintToString(lines);
    // This text does not match the clip's line, where "clips/" stands between "animation/" and
    // "bad.json", so the two counts stay apart.
    EXPECT_EQ(CountContaining(lines, "animation/bad.json: "), 1u) << testing::PrintToString(lines);
    EXPECT_EQ(CountContaining(lines, "animation/clips/bad.json: "), 1u)
        << testing::PrintToString(lines);
    EXPECT_EQ(CountContaining(lines, "good.json"), 0u);
    // The game finds the chosen folder's sprites too, not the repository's.
    EXPECT_NE(engine::SpriteLibrary::Find("good"), nullptr);
    EXPECT_EQ(engine::SpriteLibrary::Find("coin"), nullptr);
}

TEST_F(ValidateBoundsTest, ABrokenPrefabIsListedOnceAndLongTextsAreCutOnCharacters) {
    std::string accents;
    for (int i = 0; i < 30; ++i) accents += "\xC3\xA9";  // 60 bytes of two-byte characters
    // The broken prefab is used once by another prefab and twice by the scene, and is a content
    // file itself, yet its error may appear only once.
    Write({
        {"prefabs/bad.json", R"({"objects": [{"id": "a", "components": [{"type": "Nope"}]}]})"},
        {"prefabs/user.json", R"({"objects": [{"id": "x"}, {"prefab": "prefabs/bad.json",
                                  "parent": "x"}]})"},
        {"scenes/level.json", R"({"objects": [{"prefab": "prefabs/bad.json"},
                                  {"prefab": "prefabs/bad.json"},
                                  {"id": "y", "transform": {"position": ")" +
                                  accents + "x\"}}]}"},
    });
    const auto lines = Validate();
    EXPECT_EQ(CountContaining(lines, "unknown component type 'Nope'"), 1u)
        << testing::PrintToString(lines);
    ASSERT_EQ(CountContaining(lines, "expected a Vector3"), 1u) << testing::PrintToString(lines);
    // The ASSERT above proved that one line matches, so find_if cannot return end() here.
    const std::string& cut = *std::find_if(lines.begin(), lines.end(), [](const auto& l) {
        return l.find("expected a Vector3") != std::string::npos;
    });
    // 37 bytes would end inside the nineteenth character; the text stops after the eighteenth.
    EXPECT_NE(cut.find("the string \"" + accents.substr(0, 36) + "...\""), std::string::npos)
        << cut;
}

}  // namespace
