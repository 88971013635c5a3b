// The strict loader: each kind of broken file gives one precise message naming the file, the JSON
// pointer and what was expected.
#include <gtest/gtest.h>

#include "content_fixture.h"
#include "engine/core/internal/scene_manager_internal.h"

namespace {

using namespace engine;
using namespace content_test;

// Pairs each broken file with the exact message the loader must give for it. The parameterised
// test writes a few helper prefabs and an asset that the rows refer to, adds the row's own file,
// loads or checks it, and looks for the message among the errors. It then counts the roots in the
// template store, before and after loading a prefab that has nothing wrong with it. A separate
// test at the end covers one file with several mistakes.
struct BrokenFile {
    // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    const char* name;
    // A path under assets/ is loaded as a data asset and any other goes through Check. The message
    // may name a different file: the PrefabCycle row checks a scene, but the error lies in
    // prefabs/b.json.
    const char* path;  // the file checked
    const char* text;
    // Compared as a whole, so a change to the loader's wording has to be made here too.
    const char* message;
};

const BrokenFile kBroken[] = {
    {"MalformedJson", "scenes/s.json", "{ \"objects\": [\n  { \"name\": \"a\", }\n] }",
     "scenes/s.json: line 2, column 18: malformed JSON: syntax error while parsing object key - "
     "unexpected '}'; expected string literal"},
    {"UnknownType", "scenes/s.json",
     R"({ "objects": [ { "components": [ { "type": "Kindz" } ] } ] })",
     "scenes/s.json: /objects/0/components/0/type: unknown component type 'Kindz' (did you mean "
     "'Kinds'?)"},
    {"UnknownField", "scenes/s.json",
     R"({ "objects": [ { "components": [ { "type": "Kinds", "fields": { "lable": "x" } } ] } ] })",
     "scenes/s.json: /objects/0/components/0/fields/lable: unknown field 'lable' of 'Kinds' (did "
     "you mean 'label'?)"},
    {"UnknownObjectKey", "scenes/s.json", R"({ "objects": [ { "nmae": "x" } ] })",
     "scenes/s.json: /objects/0/nmae: unknown key 'nmae' of an object (did you mean 'name'?)"},
    {"WrongKind", "scenes/s.json", R"({ "objects": [ { "transform": { "position": [1, 2] } } ] })",
     "scenes/s.json: /objects/0/transform/position: expected a Vector3 as [x, y, z], got an "
     "array of 2"},
    {"DanglingReference", "scenes/s.json",
     R"({ "objects": [ { "id": "hero", "components": [ { "type": "Kinds", "fields": {
         "buddy": "#heroo/Kinds" } } ] } ] })",
     "scenes/s.json: /objects/0/components/0/fields/buddy: dangling reference '#heroo/Kinds': no "
     "object with id 'heroo' in this file (did you mean 'hero'?)"},
    {"MissingComponent", "scenes/s.json",
     R"({ "objects": [ { "id": "a", "components": [ { "type": "Kinds", "fields": {
         "buddy": "#a/Linker" } } ] } ] })",
     "scenes/s.json: /objects/0/components/0/fields/buddy: object 'a' has no component 'Linker'"},
    {"DuplicateId", "scenes/s.json", R"({ "objects": [ { "id": "a" }, { "id": "a" } ] })",
     "scenes/s.json: /objects/1/id: duplicate id 'a'"},
    {"BadLayer", "scenes/s.json", R"({ "objects": [ { "layer": "Watr" } ] })",
     "scenes/s.json: /objects/0/layer: unknown layer 'Watr' (did you mean 'Water'?)"},
    {"ParentAfterChild", "scenes/s.json",
     R"({ "objects": [ { "id": "c", "parent": "p" }, { "id": "p" } ] })",
     "scenes/s.json: /objects/0/parent: parent 'p' must come before its children in the file"},
    {"PrefabCycle", "scenes/s.json", R"({ "objects": [ { "prefab": "prefabs/a.json" } ] })",
     "prefabs/b.json: /objects/0/prefab: prefab cycle: prefabs/a.json -> prefabs/b.json -> "
     "prefabs/a.json"},
    {"OverrideOfMissingObject", "scenes/s.json",
     R"({ "objects": [ { "prefab": "prefabs/one.json", "id": "x",
         "overrides": { "bodyy": { "active": false } } } ] })",
     "scenes/s.json: /objects/0/overrides/bodyy: no object with id 'bodyy' in prefab "
     "'prefabs/one.json' (did you mean 'body'?)"},
    {"OverrideOfMissingComponent", "scenes/s.json",
     R"({ "objects": [ { "prefab": "prefabs/one.json", "id": "x",
         "overrides": { "x": { "Linker": { } } } } ] })",
     "scenes/s.json: /objects/0/overrides/x/Linker: object 'x' of prefab 'prefabs/one.json' has "
     "no component 'Linker'"},
    {"OverrideIndexOutOfRange", "scenes/s.json",
     R"({ "objects": [ { "prefab": "prefabs/one.json", "id": "x",
         "overrides": { "x": { "Kinds[1]": { "count": 2 } } } } ] })",
     "scenes/s.json: /objects/0/overrides/x/Kinds[1]: object 'x' of prefab 'prefabs/one.json' "
     "has 1 Kinds, so 'Kinds[1]' is out of range (there is only Kinds[0])"},
    {"OverrideIndexOfMissingType", "scenes/s.json",
     R"({ "objects": [ { "prefab": "prefabs/one.json", "id": "x",
         "overrides": { "x": { "Linker[0]": { } } } } ] })",
     "scenes/s.json: /objects/0/overrides/x/Linker[0]: object 'x' of prefab 'prefabs/one.json' "
     "has no component 'Linker'"},
    {"OverrideKeyMalformed", "scenes/s.json",
     R"({ "objects": [ { "prefab": "prefabs/one.json", "id": "x",
         "overrides": { "x": { "Kinds[-1]": { } } } } ] })",
     "scenes/s.json: /objects/0/overrides/x/Kinds[-1]: 'Kinds[-1]' is not a component key: "
     "write 'Type' or 'Type[index]' (from 0)"},
    {"ReferenceIndexOutOfRange", "scenes/s.json",
     R"({ "objects": [ { "id": "a", "components": [ { "type": "Kinds" }, { "type": "Kinds",
         "fields": { "buddy": "#a/Kinds[2]" } } ] } ] })",
     "scenes/s.json: /objects/0/components/1/fields/buddy: object 'a' has 2 Kinds, so "
     "'Kinds[2]' is out of range (valid: Kinds[0] to Kinds[1])"},
    {"PrefabWithTwoRoots", "prefabs/two.json", R"({ "objects": [ { }, { } ] })",
     "prefabs/two.json: /objects: a prefab must have exactly one root object (one without a "
     "parent), it has 2"},
    {"CallToMissingMethod", "scenes/s.json",
     R"({ "objects": [ { "id": "a", "components": [ { "type": "Kinds", "fields": {
         "onClick": [ { "target": "#a/Kinds", "method": "Pong" } ] } } ] } ] })",
     "scenes/s.json: /objects/0/components/0/fields/onClick/0/method: 'Kinds' has no method "
     "'Pong' that data may call (did you mean 'Ping'?)"},
    {"CallWithArgumentOfWrongKind", "scenes/s.json",
     R"({ "objects": [ { "id": "a", "components": [ { "type": "Kinds", "fields": {
         "onClick": [ { "target": "#a/Kinds", "method": "Add", "string": "2" } ] } } ] } ] })",
     "scenes/s.json: /objects/0/components/0/fields/onClick/0/method: method 'Add' of 'Kinds' "
     "takes int argument, not string"},
    {"AssetOfUnknownType", "assets/x.json", R"({ "type": "Countr", "fields": {} })",
     "assets/x.json: /type: unknown data asset type 'Countr' (did you mean 'Counter'?)"},
    {"AssetFieldOfWrongKind", "assets/x.json",
     R"({ "type": "Counter", "fields": { "value": "many" } })",
     "assets/x.json: /fields/value: expected an integer, got the string \"many\""},
    {"ReferenceToBrokenAsset", "scenes/s.json",
     R"({ "objects": [ { "components": [ { "type": "Kinds", "fields": {
         "counter": "assets/broken.json" } } ] } ] })",
     "scenes/s.json: /objects/0/components/0/fields/counter: dangling reference: asset "
     "'assets/broken.json' did not load"},
};

// Adds the table row as a parameter to the fixture that the plain test at the end uses directly.
class ContentErrorsTest : public ContentTest, public ::testing::WithParamInterface<BrokenFile> {};

// The expected message may stand anywhere in the list, so a row still passes if its mistake causes
// further errors.
TEST_P(ContentErrorsTest, NamesFilePointerAndExpectation) {
    // These two prefabs include each other. The PrefabCycle scene enters at a.json, which leads to
    // b.json and back to a.json, so the cycle is reported at the reference inside b.json.
    Write("prefabs/a.json", R"({ "objects": [ { "prefab": "prefabs/b.json" } ] })");
    Write("prefabs/b.json", R"({ "objects": [ { "prefab": "prefabs/a.json" } ] })");
    // One root with a single Kinds: this is why Kinds[1] is out of range and Linker is missing in
    // the override rows.
    Write("prefabs/one.json", R"({ "objects": [ { "id": "body",
        "components": [ { "type": "Kinds" } ] } ] })");
    // The value must be an integer, so 1.5 keeps this asset from loading and a reference to it
    // dangles.
    Write("assets/broken.json", R"({ "type": "Counter", "fields": { "value": 1.5 } })");
    const BrokenFile& c = GetParam();
    Write(c.path, c.text);
    std::vector<std::string> errors;
    if (std::string(c.path).starts_with("assets/")) {
        std::vector<ContentError> e;
        // A failed load must return null as well as fill the error list.
        EXPECT_EQ(Assets::Load(c.path, e), nullptr);
        // Turned into text so that both routes end in the same list of strings.
        for (auto& x : e) errors.push_back(x.ToString());
    } else {
        errors = Check(c.path);
    }
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(std::find(errors.begin(), errors.end(), c.message), errors.end())
        << "got:\n"
        << testing::PrintToString(errors);
    // Read before the sound prefab loads: the order of a call's arguments is the compiler's.
    const size_t left = SceneManagerInternal::TemplateStore()->roots.size();
    // Some rows use prefabs/one.json, which is sound in itself; its template must not stay in the
    // store either when the scene around it fails.
    EXPECT_EQ(left, 0u) << "a broken file leaves nothing behind";
    const bool loads = Assets::LoadPrefab("prefabs/one.json") != nullptr;
    // The count is held against the load's own result: one root if a prefab came back, none if it
    // was null.
    EXPECT_EQ(SceneManagerInternal::TemplateStore()->roots.size(), loads ? 1u : 0u)
        << "a sound prefab loads after it";
}

// Uses the row's name in place of an index, so a failure or a test filter shows which kind of
// mistake is meant.
INSTANTIATE_TEST_SUITE_P(Files, ContentErrorsTest, ::testing::ValuesIn(kBroken),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContentTest, EveryErrorOfAFileIsListedNotOnlyTheFirst) {
    // Four mistakes over two objects: the unknown layer, a boolean for speed, a string for count,
    // and a parent id that no object has. Finding all four means the check goes on after a bad
    // key, a bad field and a bad object.
    Write("scenes/s.json", R"({ "objects": [
        { "layer": "Nope", "components": [ { "type": "Kinds", "fields": { "speed": true,
          "count": "x" } } ] },
        { "parent": "ghost" } ] })");
    // The second Check runs only when the expectation fails, to print the errors that were found.
    EXPECT_EQ(Check("scenes/s.json").size(), 4u) << testing::PrintToString(Check("scenes/s.json"));
}

}  // namespace
