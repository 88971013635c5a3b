// hushrun --schema: the JSON Schema of content files, made from the class descriptions of every
// registered class, with the kinds of known fields (enum members included).
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "engine/core/content_schema.h"
#include "support/run_game.h"

namespace {

using Json = nlohmann::json;

class SchemaTest : public ::testing::Test {
protected:
    // The schema is built and parsed once, before the first test of the suite, and the tests then
    // only read it. Malformed text makes parse throw here, ahead of any single check.
    static void SetUpTestSuite() { schema = Json::parse(engine::ContentSchema()); }
    // at() throws on a missing key where operator[] would insert a null, so an unknown class or
    // field fails the test and leaves the shared schema unchanged. The reference returned points
    // into that schema.
    static const Json& Field(const std::string& type, const std::string& field) {
        return schema.at("$defs").at(type).at("properties").at(field);
    }
    // An entry is recognised by the constant its "type" property must equal. An entry without one
    // makes at() throw instead of being passed over.
    static bool Lists(const Json& entries, const std::string& type) {
        for (const Json& e : entries)
            if (e.at("properties").at("type").at("const") == type) return true;
        return false;
    }
    static inline Json schema;
};

TEST_F(SchemaTest, KnownFieldsHaveTheirKinds) {
    struct Case {
        const char* type;
        const char* field;
        const char* kind;  // the schema's "type"
    };
    const Case cases[] = {
        {"Rigidbody", "mass", "number"},         {"Rigidbody", "useGravity", "boolean"},
        {"Rigidbody", "enabled", "boolean"},      // a base's field is there too
        {"IntegerVariable", "value", "integer"},  // a framework class
        {"Camera", "fieldOfView", "number"},     {"Transform", "localPosition", "array"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + "." + c.field);
        EXPECT_EQ(Field(c.type, c.field).at("type"), c.kind);
    }
    EXPECT_EQ(Field("Transform", "localPosition").at("minItems"), 3);
    // The largest 32-bit signed value: a greater number in a content file would not fit the field.
    EXPECT_EQ(Field("IntegerVariable", "value").at("maximum"), 2147483647);
    // Strict like the loader: a misspelt field is not allowed.
    EXPECT_EQ(schema.at("$defs").at("Rigidbody").at("additionalProperties"), false);
}

TEST_F(SchemaTest, EnumsListTheirMembers) {
    // An enum is accepted in two forms, and their order matters here: names first, then numbers.
    // The arrays are compared element by element, so reordering the members fails the test as
    // surely as dropping one.
    const Json& clear = Field("Camera", "clearFlags").at("anyOf");
    EXPECT_EQ(clear.at(0).at("enum"), Json({"SolidColor", "Depth", "Nothing"}));
    EXPECT_EQ(clear.at(1).at("enum"), Json({0, 1, 2}));
    // A flag set also takes a list of names.
    const Json& constraints = Field("Rigidbody", "constraints").at("anyOf");
    ASSERT_EQ(constraints.size(), 3u);
    // The quotes are part of the searched text, so a longer name that merely starts with
    // FreezeRotation does not count as a match.
    EXPECT_NE(constraints.at(0).at("enum").dump().find("\"FreezeRotation\""), std::string::npos);
    EXPECT_EQ(constraints.at(1).at("type"), "array");
    // The list's items equal the first form, so a name is valid inside a list exactly when it is
    // valid alone.
    EXPECT_EQ(constraints.at(1).at("items"), constraints.at(0));
}

TEST_F(SchemaTest, VariableReferencesTakeTheConstantOrAVariable) {
    // A plain number is the short form. The object form spells out the constant and the mode, and
    // its mode is an enum like those above, so its names are again at index 0.
    const Json& forms = Field("TriggerOnTimer", "time").at("anyOf");
    ASSERT_EQ(forms.size(), 2u);
    EXPECT_EQ(forms.at(0).at("type"), "number");
    const Json& members = forms.at(1).at("properties");
    EXPECT_EQ(members.at("constant").at("type"), "number");
    EXPECT_EQ(members.at("useMode").at("anyOf").at(0).at("enum"),
              Json({"useConstant", "useVariable", "monitorVariable"}));
    EXPECT_EQ(forms.at(1).at("additionalProperties"), false);
}

TEST_F(SchemaTest, FilesAreScenesOfComponentsOrDataAssets) {
    const Json& defs = schema.at("$defs");
    EXPECT_TRUE(Lists(defs.at("component").at("oneOf"), "Rigidbody"));
    EXPECT_FALSE(Lists(defs.at("component").at("oneOf"), "IntegerVariable"));
    EXPECT_TRUE(Lists(defs.at("asset").at("oneOf"), "IntegerVariable"));
    EXPECT_FALSE(Lists(defs.at("asset").at("oneOf"), "Rigidbody"));
    // The first top-level form is the scene: its objects each hold a components array, whose items
    // refer to the shared component definition checked above.
    const Json& components = schema.at("anyOf").at(0).at("properties").at("objects").at("items");
    EXPECT_EQ(components.at("properties").at("components").at("items").at("$ref"),
              "#/$defs/component");
}

TEST(SchemaCommandTest, HushrunPrintsTheSchemaAlone) {
    const testing_support::GameRun run = testing_support::RunGame("--schema", false);
    const std::string& out = run.output;
    ASSERT_EQ(run.status, 0);
    // Nothing but the document on standard output, so it can be piped into a file.
    Json doc = Json::parse(out, nullptr, false);
    // With exceptions turned off, parse returns a discarded value on bad input, which lets the
    // failure show the first 200 characters of the output. A stray log line before or after the
    // document is enough to cause it.
    ASSERT_FALSE(doc.is_discarded()) << out.substr(0, 200);
    EXPECT_EQ(doc.at("$schema"), "https://json-schema.org/draft/2020-12/schema");
    EXPECT_TRUE(doc.at("$defs").contains("Rigidbody"));
}

}  // namespace
