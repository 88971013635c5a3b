// Corrupted content files through the strict loader: every mutant of a valid scene, prefab and
// data asset loads or gives errors that name that file and where in it, never a crash.
#include <gtest/gtest.h>

#include "content_fixture.h"
#include <fstream>
#include <sstream>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/project_settings.h"
#include "engine/core/scene_manager.h"
#include "support/mutations.h"

namespace {

using namespace engine;
using namespace content_test;

// Three linked files, a scene that uses a prefab and an asset, are the valid starting point here.
// A fixture writes them afresh for each test, and LoadNow reads one of them from disk with nothing
// cached. The mutation tests overwrite a file with one mutant at a time, load it and inspect the
// errors, while the remaining tests pin down single cases: a number too large for a double and the
// limits of the physics time step. Project settings are global, so the project mutation test saves
// them before its loop and puts them back after it.
const char* const kAsset = R"({ "type": "Counter", "fields": { "value": 7, "next": null } })";

// The guard refers to itself through "#guard/Kinds", both as a single reference and inside a list,
// and the gun starts inactive so that the scene's override has something to change.
const char* const kPrefab = R"({ "objects": [
    { "id": "guard", "name": "Guard", "layer": "Water", "components": [
        { "type": "Kinds", "fields": { "count": 3, "speed": 1.5, "mood": "Alert",
            "buddy": "#guard/Kinds", "squad": ["#guard/Kinds"] } } ] },
    { "id": "gun", "name": "Gun", "parent": "guard", "active": false,
      "components": [ { "type": "Linker", "fields": { "target": "#guard" } } ] } ] })";

// Object "a" refers to "b" before "b" is declared, so references have to resolve across the whole
// file. In the overrides, the prefab's root goes by the instance's id "g1", while the child keeps
// its prefab id "gun".
const char* const kScene = R"({ "objects": [
    { "id": "a", "name": "Alpha", "layer": "Water", "tag": "Player",
      "transform": { "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2] },
      "components": [ { "type": "Kinds", "fields": {
          "count": -4, "capacity": 9, "speed": 2.5, "precise": 0.125, "flag": true,
          "label": "hi", "mood": "Angry", "senses": ["Sight", "Smell"], "v2": [1, 2],
          "v3": [1, 2, 3], "v4": [1, 2, 3, 4], "turn": [0, 45, 0], "tint": "#FF000080",
          "mask": ["Default", "Water"], "area": [0, 0, 4, 4],
          "curve": [[0, 0], [1, 1, 0, 2]], "weights": [0.5, 1.5],
          "points": [[0, 0, 0], [1, 1, 1]], "stats": { "hp": 10, "armour": 0.5, "tiers": [1, 2] },
          "waves": [ { "hp": 1 } ], "other": "#b", "otherTransform": "#b/Transform",
          "buddy": "#b/Kinds", "counter": "assets/c.json",
          "squad": ["#a/Kinds", "#b/Kinds"], "threshold": { "variable": "assets/c.json" },
          "onClick": [ { "target": "#b/Kinds", "method": "Add", "int": 4 } ] } } ] },
    { "id": "b", "name": "Beta", "parent": "a", "components": [ { "type": "Kinds" } ] },
    { "prefab": "prefabs/guard.json", "id": "g1", "transform": { "position": [5, 0, 0] },
      "overrides": { "g1": { "Kinds": { "speed": 3, "other": "#a" } },
                     "gun": { "active": true } } } ] })";

class ContentMutations : public ContentTest {
protected:
    // The base SetUp comes first because it creates the empty folder these files go into. All
    // three are written even for a test that changes one, since the scene needs the other two to
    // load.
    void SetUp() override {
        ContentTest::SetUp();
        Log::SetQuiet(true);
        Write("assets/c.json", kAsset);
        Write("prefabs/guard.json", kPrefab);
        Write("scenes/s.json", kScene);
    }
    // Logging is turned back on before the base class tears down, so the quiet setting does not
    // carry over into later tests.
    void TearDown() override {
        Log::SetQuiet(false);
        ContentTest::TearDown();
    }
    // Loads `path` as it is now: through Assets for assets, the off-stage check otherwise.
    std::vector<ContentError> LoadNow(const std::string& path) {
        // Both caches are emptied because the tests rewrite the same path again and again; a
        // cached copy would hide the new text and the mutant would never be read.
        Content::ClearCache();
        Assets::UnloadAll();
        std::vector<ContentError> errors;
        // Searching backwards from position 0 can match only at the start, so this asks whether
        // the path begins with "assets/".
        if (path.rfind("assets/", 0) == 0)
            Assets::Load(path, errors);
        else
            Content::CheckFile(path, errors);
        return errors;
    }
};

TEST_F(ContentMutations, EveryMutantLoadsOrNamesTheFileAndWhere) {
    const std::pair<const char*, const char*> files[] = {
        {"assets/c.json", kAsset}, {"prefabs/guard.json", kPrefab}, {"scenes/s.json", kScene}};
    for (const auto& [path, valid] : files) {
        // The unchanged file must load without errors first; otherwise errors found later could
        // come from the starting text and not from the mutation.
        ASSERT_TRUE(LoadNow(path).empty()) << path << ": " << JoinErrors(LoadNow(path));
        int refused = 0;
        for (const auto& m : mutations::JsonMutants(valid, 1234)) {
            Write(path, m.text);
            const std::vector<ContentError> errors = LoadNow(path);
            // A mutant may still be valid content, so loading without errors is accepted and
            // merely not counted here.
            if (!errors.empty()) ++refused;
            for (const ContentError& e : errors) {
                // The error must name the mutated file itself. The text shown on failure is cut to
                // 300 characters, as a mutant can make a message very long.
                EXPECT_EQ(e.file, path) << m.how << ": " << e.ToString().substr(0, 300);
                EXPECT_FALSE(e.message.empty()) << m.how;
                // Where: a JSON pointer, or the line and column of malformed text.
                EXPECT_TRUE(e.pointer.empty() || e.pointer[0] == '/' ||
                            e.pointer.rfind("line ", 0) == 0)
                    << m.how << ": " << e.ToString().substr(0, 300);
            }
        }
        // Without this, a loader that accepted everything would pass, because the checks above run
        // only when there are errors.
        EXPECT_GT(refused, 0) << path;
        // The valid text goes back before the next file's turn. The scene is tested last and uses
        // both the asset and the prefab, so a leftover mutant there would produce errors that do
        // not belong to the scene.
        Write(path, valid);
    }
}

// The position counts from 1 and points at the last character of the number: on the second line,
// 1e999 fills columns 27 to 31, hence column 31.
TEST_F(ContentMutations, ANumberBeyondADoubleIsMalformedJsonWithItsLineAndColumn) {
    Write("scenes/s.json", "{ \"objects\": [\n  { \"name\": \"a\", \"layer\": 1e999 } ] }");
    EXPECT_EQ(Check("scenes/s.json"),
              std::vector<std::string>{"scenes/s.json: line 2, column 31: malformed JSON: number "
                                       "overflow parsing '1e999'"});
}

// The shipped project file: a mutant loads (and a frame runs on what it installed) or is refused
// with errors naming project.json, and installs nothing then.
TEST_F(ContentMutations, EveryProjectMutantLoadsOrNamesTheFileAndWhere) {
    std::ifstream in(HUSHRUN_SOURCE_DIR "/content/project.json");
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string valid = ss.str();
    ASSERT_FALSE(valid.empty());
    // These are copies, not references, because the loads below change the live settings.
    const ProjectSettings saved = ProjectSettings::Current();
    const std::vector<SceneEntry> savedBuildList = SceneManager::BuildList();
    int refused = 0;
    for (const auto& m : mutations::JsonMutants(valid, 2718)) {
        Write("project.json", m.text);
        // The marker shows whether a refused load touched the settings. It is set again before
        // each mutant because a successful load may have replaced the app values.
        ProjectSettings::Current().app["marker"] = "before";
        std::vector<ContentError> errors;
        if (Content::LoadProject(errors)) {
            ASSERT_TRUE(errors.empty()) << m.how;
            // Running a frame catches values that pass the loader's checks but break the engine
            // once in use.
            Engine::Step(0.1);  // a frame's fixed steps on the time step it installed
            continue;
        }
        ++refused;
        // Still reading "before" means the refused load left the app settings as they were.
        EXPECT_EQ(ProjectSettings::Current().app["marker"], "before") << m.how;
        ASSERT_FALSE(errors.empty()) << m.how;
        for (const ContentError& e : errors) {
            EXPECT_EQ(e.file, "project.json") << m.how << ": " << e.ToString().substr(0, 300);
            EXPECT_TRUE(e.pointer.empty() || e.pointer[0] == '/' ||
                        e.pointer.rfind("line ", 0) == 0)
                << m.how << ": " << e.ToString().substr(0, 300);
        }
    }
    EXPECT_GT(refused, 0);
    // Later tests in the same process share these globals and would otherwise run on whatever the
    // last accepted mutant installed.
    ProjectSettings::Current() = saved;
    SceneManager::SetBuildList(savedBuildList);
}

// A time step that is above 0 but tiny would run millions of fixed steps a frame.
TEST_F(ContentMutations, TimeStepsOutsideTheirRangeAreRefused) {
    // The values sit on both sides of the range: zero, negative, tiny, just too large and huge.
    // 1e300 still fits a double, so unlike 1e999 it is well-formed JSON and has to be stopped by
    // the range check.
    for (const char* step : {"0", "-0.02", "1e-40", "0.00001", "2", "1e300"}) {
        Write("project.json", std::string("{ \"physics\": { \"fixedDeltaTime\": ") + step + " } }");
        std::vector<ContentError> errors;
        EXPECT_FALSE(Content::LoadProject(errors)) << step;
        // Exactly one error is expected, which also makes reading errors[0] below valid.
        ASSERT_EQ(errors.size(), 1u) << step << ": " << JoinErrors(errors);
        EXPECT_EQ(errors[0].pointer, "/physics/fixedDeltaTime") << step;
        EXPECT_NE(errors[0].message.find("a time step from 0.0001 to 1 seconds"), std::string::npos)
            << step << ": " << errors[0].message;
    }
    // The lower limit itself is accepted: 0.0001 passes where 0.00001 above is refused.
    Write("project.json", "{ \"physics\": { \"fixedDeltaTime\": 0.0001 } }");
    std::vector<ContentError> errors;
    EXPECT_TRUE(Content::LoadProject(errors)) << JoinErrors(errors);
}

}  // namespace
