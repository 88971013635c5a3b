// Scene references in content files: bare scene paths, checked against the content folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/assets.h"
#include "engine/core/class_description.h"
#include "engine/core/content.h"
#include "kitbag/support/kitbag_fixture.h"
#include "kitbag/utils/scene_reference.h"
#include "kitbag/variables/generatable_asset.h"

namespace scene_reference_test {

// An asset holding a list of scenes, the way the level list does.
class SceneList : public kitbag::GeneratableAsset {
    HUSHRUN_TYPE(SceneList, kitbag::GeneratableAsset)
public:
    std::vector<kitbag::SceneReference> scenes;
    // The name given here is the key expected under "fields" in the asset file.
    static void Describe(engine::ClassBuilder<SceneList>& b) {
        b.Field("scenes", &SceneList::scenes);
    }
};
// Registration lets a content file ask for this class through its "type" entry.
HUSHRUN_REGISTER_TYPE(SceneList)

}  // namespace scene_reference_test

namespace {

using scene_reference_test::SceneList;

class SceneReferenceTest : public kitbag_test::KitbagTest {
protected:
    // The base set-up comes first, then the content root moves to a folder of this test's own. The
    // two scenes written here are the ones the path check can find.
    void SetUp() override {
        KitbagTest::SetUp();
        Content::SetRoot((folder / "content").string());
        Write("scenes/one.json", R"({ "objects": [] })");
        Write("scenes/two.json", R"({ "objects": [] })");
    }
    // The content root is shared by the whole process, so it goes back to the source tree's
    // folder; later tests would otherwise look for content in this one.
    void TearDown() override {
        KitbagTest::TearDown();
        Content::SetRoot(HUSHRUN_SOURCE_DIR "/content");
    }
    using Content = engine::Content;
    void Write(const std::string& path, const std::string& text) {
        auto full = folder / "content" / path;
        // An output stream does not create missing folders, so they are made first. The stream
        // below is a temporary that closes at the end of its statement, which puts the text in the
        // file before anything loads it.
        std::filesystem::create_directories(full.parent_path());
        std::ofstream(full) << text;
    }
    // Loads assets/list.json holding `scenes`; the errors as lines.
    std::vector<std::string> Load(const std::string& scenes, SceneList*& list) {
        // The scenes text is pasted into the JSON as it stands, so callers pass a whole array and
        // can put malformed entries in it.
        Write("assets/list.json",
              R"({ "type": "SceneList", "fields": { "scenes": )" + scenes + "} }");
        std::vector<engine::ContentError> errors;
        // The cast yields null both for a failed load and for an asset of another type, so list is
        // overwritten on each call.
        list = dynamic_cast<SceneList*>(engine::Assets::Load("assets/list.json", errors));
        std::vector<std::string> out;
        for (auto& e : errors) out.push_back(e.ToString());
        return out;
    }
};

TEST_F(SceneReferenceTest, PathsReadAsScenesAndWriteBackBare) {
    SceneList* list = nullptr;
    // The paths are deliberately out of alphabetical order, so the checks below also show that
    // file order is kept.
    ASSERT_EQ(Load(R"(["scenes/two.json", "scenes/one.json"])", list), std::vector<std::string>{});
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->scenes.size(), 2u);
    // The cast goes through the conversion to a string, the next check through the member; both
    // must give the path.
    EXPECT_EQ(static_cast<const std::string&>(list->scenes[0]), "scenes/two.json");
    EXPECT_EQ(list->scenes[1].scenePath, "scenes/one.json");
    nlohmann::json written;
    engine::WriteContext ctx;
    engine::WriteFields(*list, engine::DataOut(&written), ctx);
    EXPECT_EQ(written["scenes"],
              nlohmann::json::parse(R"(["scenes/two.json", "scenes/one.json"])"));
}

TEST_F(SceneReferenceTest, MissingOrMalformedScenesAreNamedWithTheirPointer) {
    struct Case {
        const char* scenes;
        const char* message;
    };
    const Case cases[] = {
        {R"(["scenes/one.json", "scenes/three.json"])",
         "assets/list.json: /fields/scenes/1: there is no scene file 'scenes/three.json'"},
        {R"([""])",
         "assets/list.json: /fields/scenes/0: expected a scene path (\"scenes/level1.json\"), got "
         "the string \"\""},
        {R"([{"scenePath": "scenes/one.json"}])",
         "assets/list.json: /fields/scenes/0: expected a scene path (\"scenes/level1.json\"), got "
         "an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scenes);
        // Each case writes the same file name again. Dropping loaded assets first makes sure the
        // new text is read and not an earlier result.
        engine::Assets::UnloadAll();
        SceneList* list = nullptr;
        // Exactly one error per case. The number ending the pointer counts from zero, so
        // /fields/scenes/1 is the second entry.
        EXPECT_EQ(Load(c.scenes, list), std::vector<std::string>{c.message});
        // One bad entry is enough for the whole asset to be withheld, even when another entry is
        // valid.
        EXPECT_EQ(list, nullptr);
    }
}

}  // namespace
