// Variables and references in content files: every reference form of every value type reads and
// writes back canonically, variable assets load their authored fields, bad references are named
// by file and pointer, and field walks re-point a reference's variable.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/assets.h"
#include "engine/core/class_description.h"
#include "engine/core/content.h"
#include "kitbag/support/kitbag_fixture.h"
#include "kitbag/variables/boolean_reference.h"
#include "kitbag/variables/color_reference.h"
#include "kitbag/variables/float_reference.h"
#include "kitbag/variables/integer_reference.h"
#include "kitbag/variables/quaternion_reference.h"
#include "kitbag/variables/string_reference.h"
#include "kitbag/variables/vector2_reference.h"
#include "kitbag/variables/vector3_reference.h"
#include "support/field_round_trip.h"

namespace reference_codecs_test {

// A component holding one reference of each kind.
class ReferenceHolder : public engine::Behaviour {
    HUSHRUN_TYPE(ReferenceHolder, engine::Behaviour)
public:
    // The short member names double as the JSON keys given in Describe, as the field names in the
    // test tables and as the names in ReferenceNamed. Renaming one means changing all four.
    kitbag::IntegerReference i;
    kitbag::FloatReference f;
    kitbag::BooleanReference b;
    kitbag::StringReference s;
    kitbag::ColorReference c;
    kitbag::Vector2Reference v2;
    kitbag::Vector3Reference v3;
    kitbag::QuaternionReference q;
    // The order of registration matters as well as the names: the field walk test expects slots in
    // exactly this order, i, f, b, s, c, v2, v3, q.
    static void Describe(engine::ClassBuilder<ReferenceHolder>& d) {
        d.Field("i", &ReferenceHolder::i).Field("f", &ReferenceHolder::f);
        d.Field("b", &ReferenceHolder::b).Field("s", &ReferenceHolder::s);
        d.Field("c", &ReferenceHolder::c).Field("v2", &ReferenceHolder::v2);
        d.Field("v3", &ReferenceHolder::v3).Field("q", &ReferenceHolder::q);
    }
};
HUSHRUN_REGISTER_TYPE(ReferenceHolder)

}  // namespace reference_codecs_test

namespace {

using namespace engine;
using namespace kitbag;
using reference_codecs_test::ReferenceHolder;
using Json = nlohmann::json;
using Mode = VariableReference::UseMode;

// One variable asset of each type, each with a value of its own.
const char* const kVariables[][2] = {
    {"assets/variables/I.json",
     R"({ "type": "IntegerVariable", "fields": { "value": 7, "_defaultValue": 3 } })"},
    {"assets/variables/F.json", R"({ "type": "FloatVariable", "fields": { "value": 0.25 } })"},
    {"assets/variables/B.json", R"({ "type": "BooleanVariable", "fields": { "value": true } })"},
    {"assets/variables/S.json", R"({ "type": "StringVariable", "fields": { "value": "shared" } })"},
    {"assets/variables/C.json", R"({ "type": "ColorVariable", "fields": { "value": "#00FF00" } })"},
    {"assets/variables/V2.json", R"({ "type": "Vector2Variable", "fields": { "value": [3, 4] } })"},
    {"assets/variables/V3.json",
     R"({ "type": "Vector3Variable", "fields": { "value": [1, 2, 3] } })"},
    {"assets/variables/Q.json",
     R"({ "type": "QuaternionVariable", "fields": { "value": [0, 90, 0] } })"},
};

// Finds a reference by its JSON key and hands it back as the common base type, so that a
// table-driven test can check useMode without knowing the value type.
const VariableReference& ReferenceNamed(const ReferenceHolder& h, const std::string& field) {
    // The table holds pointers into h, so it is built anew on each call and must not outlive it.
    const std::pair<const char*, const VariableReference*> all[] = {
        {"i", &h.i}, {"f", &h.f},   {"b", &h.b},   {"s", &h.s},
        {"c", &h.c}, {"v2", &h.v2}, {"v3", &h.v3}, {"q", &h.q}};
    // The comparison is std::string against a C string, so it goes by content and not by address.
    for (const auto& [name, ref] : all)
        if (field == name) return *ref;
    // ADD_FAILURE records the failure but does not leave the function, so a valid reference still
    // has to be returned. The i returned next only keeps the caller running; the test has failed
    // by then.
    ADD_FAILURE() << "no reference " << field;
    return h.i;
}

// Gives each test a content folder of its own holding the eight variable files of kVariables, and
// an object to which ReferenceHolder components can be added.
class ReferenceCodecsTest : public kitbag_test::KitbagTest {
protected:
    // The order counts: the base SetUp runs before `folder` is used, the files are written before
    // a test can refer to them, and the scene is entered before the holder object is created in
    // it.
    void SetUp() override {
        KitbagTest::SetUp();
        dir_ = folder / "content";
        // Asset paths such as assets/variables/I.json are looked up below this root, so it has to
        // be the same directory that Write puts its files in.
        Content::SetRoot(dir_.string());
        for (const auto& v : kVariables) Write(v[0], v[1]);
        Enter("a");
        holderObject = GameObject::Create("holder");
    }
    // The content root is static state shared by the whole test program. It is pointed back at the
    // source tree's content, or later tests would go on looking in this test's folder.
    void TearDown() override {
        KitbagTest::TearDown();
        Content::SetRoot(HUSHRUN_SOURCE_DIR "/content");
    }
    // Writes a file at a path relative to the content root. An output stream does not create
    // missing directories, so they are made first. The stream is a temporary and closes at the end
    // of its statement, so the text is on disk before the caller goes on to load it.
    void Write(const std::string& path, const std::string& text) {
        auto full = dir_ / path;
        std::filesystem::create_directories(full.parent_path());
        std::ofstream(full) << text;
    }
    // Reads `fields` (JSON text) into obj as if from holder.json; the errors as lines.
    static std::vector<std::string> ReadInto(Object& obj, const std::string& text) {
        // The JSON text is handed over directly and no holder.json is written. The name only
        // serves as the file part of the error lines, as in "holder.json: /fields/i: ...".
        return content_support::ReadFieldsFrom(obj, text, "holder.json");
    }
    std::filesystem::path dir_;
    GameObject* holderObject = nullptr;
};

// Reads each input into a fresh component, compares what is written with the canonical form, then
// feeds the written text to a second component. The second pass shows that the canonical form is
// stable: it reads without errors, keeps the mode and writes itself again.
TEST_F(ReferenceCodecsTest, EveryFormOfEveryTypeReadsAndWritesBackCanonically) {
    struct Case {
        const char* field;
        // Raw JSON text that is pasted after the key, so a string value has to bring its own
        // quotes, as "text" does.
        const char* input;
        // Compared after parsing, so spacing and the order of members make no difference. What
        // does count is which members are present and their values.
        const char* canonical;
        Mode mode;
    };
    // The rows fix the rules of the short form. A plain value means useConstant and is written
    // plain; {"constant": 4} shrinks to 4. A variable without a mode means useVariable, which is
    // then left out, as is a constant of 0. With a null variable, useVariable stays written.
    // Colours gain their alpha: "#FF0000" becomes [1, 0, 0, 1], and [0, 1, 0] becomes [0, 1, 0,
    // 1].
    const Case cases[] = {
        {"i", "5", "5", Mode::useConstant},
        {"i", R"({"variable": "assets/variables/I.json"})",
         R"({"variable": "assets/variables/I.json"})", Mode::useVariable},
        {"i", R"({"variable": "assets/variables/I.json", "useMode": "monitorVariable"})",
         R"({"variable": "assets/variables/I.json", "useMode": "monitorVariable"})",
         Mode::monitorVariable},
        {"i", R"({"variable": "assets/variables/I.json", "useMode": "useConstant", "constant": 3})",
         R"({"variable": "assets/variables/I.json", "useMode": "useConstant", "constant": 3})",
         Mode::useConstant},
        {"i", R"({"variable": "assets/variables/I.json", "constant": 0})",
         R"({"variable": "assets/variables/I.json"})", Mode::useVariable},
        {"i", R"({"variable": null, "useMode": "useVariable"})",
         R"({"variable": null, "useMode": "useVariable"})", Mode::useVariable},
        {"i", R"({"constant": 4})", "4", Mode::useConstant},
        {"f", "2.5", "2.5", Mode::useConstant},
        {"f", R"({"variable": "assets/variables/F.json", "constant": 1.5})",
         R"({"variable": "assets/variables/F.json", "constant": 1.5})", Mode::useVariable},
        {"b", "true", "true", Mode::useConstant},
        {"b", R"({"variable": "assets/variables/B.json"})",
         R"({"variable": "assets/variables/B.json"})", Mode::useVariable},
        {"s", R"("text")", R"("text")", Mode::useConstant},
        {"s", R"({"variable": "assets/variables/S.json", "constant": "fallback"})",
         R"({"variable": "assets/variables/S.json", "constant": "fallback"})", Mode::useVariable},
        {"c", R"("#FF0000")", "[1.0, 0.0, 0.0, 1.0]", Mode::useConstant},
        {"c", R"({"variable": "assets/variables/C.json", "useMode": "useConstant",
                  "constant": [0, 1, 0]})",
         R"({"variable": "assets/variables/C.json", "useMode": "useConstant",
             "constant": [0.0, 1.0, 0.0, 1.0]})",
         Mode::useConstant},
        {"v2", "[1, 2]", "[1.0, 2.0]", Mode::useConstant},
        {"v2", R"({"variable": "assets/variables/V2.json"})",
         R"({"variable": "assets/variables/V2.json"})", Mode::useVariable},
        {"v3", "[1, -2, 0.5]", "[1.0, -2.0, 0.5]", Mode::useConstant},
        {"v3", R"({"variable": "assets/variables/V3.json", "constant": [0, 0, 1]})",
         R"({"variable": "assets/variables/V3.json", "constant": [0.0, 0.0, 1.0]})",
         Mode::useVariable},
        {"q", "[0, 90, 0]", "[0.0, 90.0, 0.0]", Mode::useConstant},
        {"q", R"({"variable": "assets/variables/Q.json", "useMode": "monitorVariable"})",
         R"({"variable": "assets/variables/Q.json", "useMode": "monitorVariable"})",
         Mode::monitorVariable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = " + c.input);
        // A new component for each row, so that a mode, variable or constant read by an earlier
        // row cannot show up in this one.
        auto* h = holderObject->AddComponent<ReferenceHolder>();
        // Builds an object with one member, for example {"i": 5}; the other seven references are
        // not mentioned and keep their defaults.
        const std::string fields = std::string("{\"") + c.field + "\": " + c.input + "}";
        EXPECT_EQ(ReadInto(*h, fields), std::vector<std::string>{});
        const Json written = content_support::WrittenFields(*h)[c.field];
        EXPECT_EQ(written, Json::parse(c.canonical));
        EXPECT_EQ(ReferenceNamed(*h, c.field).useMode, c.mode);

        // The canonical form reads back to the same value.
        auto* again = holderObject->AddComponent<ReferenceHolder>();
        // The input here is the text just written, not the canonical text of the table, so the
        // writer's own output is what the reader has to accept.
        EXPECT_EQ(ReadInto(*again, std::string("{\"") + c.field + "\": " + written.dump() + "}"),
                  std::vector<std::string>{});
        EXPECT_EQ(content_support::WrittenFields(*again)[c.field], written);
        EXPECT_EQ(ReferenceNamed(*again, c.field).useMode, c.mode);
        // Both components go before the next row, so they do not pile up on the holder object that
        // all rows share.
        DestroyImmediate(h);
        DestroyImmediate(again);
    }
}

// Fills all eight references in one read, mixing the three modes, and checks for each whether the
// variable's or the constant's value comes out.
TEST_F(ReferenceCodecsTest, ReferencesReadTheirVariableOrTheirConstant) {
    auto* h = holderObject->AddComponent<ReferenceHolder>();
    ASSERT_EQ(ReadInto(*h, R"({
        "i": {"variable": "assets/variables/I.json", "constant": 9},
        "f": {"variable": "assets/variables/F.json", "useMode": "useConstant", "constant": 1.5},
        "b": {"variable": "assets/variables/B.json", "useMode": "monitorVariable"},
        "s": {"variable": "assets/variables/S.json"},
        "c": "#FF000080",
        "v2": {"variable": "assets/variables/V2.json"},
        "v3": [0, 1, 0],
        "q": {"variable": "assets/variables/Q.json"} })"),
              std::vector<std::string>{});
    // I.json holds 7 and the mode defaults to useVariable, so 7 wins. The constant 9 is still
    // stored beside it, ready for a switch to useConstant.
    EXPECT_EQ(h->i.Value(), 7);
    EXPECT_EQ(h->i.constantValue, 9);
    // The other way round: F.json holds 0.25, but useConstant makes the reference answer 1.5. The
    // variable is nevertheless resolved and kept.
    EXPECT_FLOAT_EQ(h->f.Value(), 1.5f);
    // A comparison of pointers: the reference points to the very asset that Assets hands out, not
    // to a copy. The sharing tested further down rests on this.
    EXPECT_EQ(h->f.variable.Get(), Assets::Get("assets/variables/F.json"));
    EXPECT_TRUE(h->b.Value());
    EXPECT_EQ(h->s.Value(), "shared");
    // The last two hex digits are the alpha: 0x80 is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(h->c.Value().a, 128 / 255.0f, 1e-6f);
    EXPECT_EQ(h->c.useMode, Mode::useConstant);
    // V2.json holds [3, 4], whose length is the root of 9 + 16, which is 5. The call on the
    // reference works on the variable's value.
    EXPECT_FLOAT_EQ(h->v2.magnitude(), 5);
    EXPECT_EQ(h->v3.Value(), Vector3(0, 1, 0));
    // Q.json holds [0, 90, 0], angles in degrees, and a quarter turn about y carries forward onto
    // right. The distance between the two vectors is compared, as the rotated one may carry a
    // small rounding error.
    EXPECT_NEAR((h->q.Value() * Vector3::forward - Vector3::right).magnitude(), 0, 1e-5f);

    // Two references to one variable see each other's assignments.
    auto* other = holderObject->AddComponent<ReferenceHolder>();
    ASSERT_EQ(ReadInto(*other, R"({ "i": {"variable": "assets/variables/I.json"} })"),
              std::vector<std::string>{});
    // This reference is in useVariable mode, so the 12 goes into the shared variable and not into
    // its own constant. The first holder reads it from there without being told.
    other->i.SetValue(12);
    EXPECT_EQ(h->i.Value(), 12);
}

// Writes one asset file per variable type, loads it and compares the fields it writes back with
// those authored. The loop covers all types as JSON; the checks after it look at the members of
// one of them directly.
TEST_F(ReferenceCodecsTest, VariableAssetsLoadEveryAuthoredField) {
    struct Case {
        const char* type;
        const char* fields;  // also the canonical form
    };
    // IntegerVariable has to stay the first row: the checks after the loop load v0.json and expect
    // that type with the values -4 and 2.
    const Case cases[] = {
        {"IntegerVariable",
         R"({"value": -4, "_defaultValue": 2, "autoLoad": true, "autoSave": false})"},
        {"FloatVariable",
         R"({"value": 0.5, "_defaultValue": 1.5, "autoLoad": false, "autoSave": true})"},
        {"BooleanVariable",
         R"({"value": true, "_defaultValue": false, "autoLoad": true, "autoSave": true})"},
        {"StringVariable",
         R"({"value": "a", "_defaultValue": "b", "autoLoad": false, "autoSave": false})"},
        {"ColorVariable", R"({"value": [1.0, 0.5, 0.0, 1.0], "_defaultValue": [0.0, 0.0, 0.0,
         0.0], "autoLoad": false, "autoSave": false})"},
        {"Vector2Variable",
         R"({"value": [1.0, 2.0], "_defaultValue": [0.0, 0.0], "autoLoad": true, "autoSave": true})"},
        {"Vector3Variable", R"({"value": [1.0, 2.0, 3.0], "_defaultValue": [0.0, -1.0, 0.0],
         "autoLoad": false, "autoSave": true})"},
        {"QuaternionVariable", R"({"value": [0.0, 90.0, 0.0], "_defaultValue": [30.0, 0.0, 0.0],
         "autoLoad": true, "autoSave": false})"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // The counter gives every row a path of its own, v0.json to v7.json, so no row loads an
        // asset that another row has already brought in under the same path.
        const std::string path = "assets/kinds/v" + std::to_string(n++) + ".json";
        Write(path, std::string("{\"type\": \"") + c.type + "\", \"fields\": " + c.fields + "}");
        std::vector<ContentError> errors;
        DataAsset* asset = Assets::Load(path, errors);
        // Has to stop the test, as the pointer is used straight away.
        ASSERT_NE(asset, nullptr);
        EXPECT_TRUE(errors.empty());
        EXPECT_EQ(asset->GetTypeInfo()->Name(), c.type);
        Json written = content_support::WrittenFields(*asset);
        // Angles go through a quaternion and can come back slightly off, so array elements are
        // rounded to four decimals: 89.99999 becomes 899999.9, then 900000, then 90. Single
        // numbers are compared as written; the 0.5 and 1.5 used here are exact in binary.
        for (auto& [key, value] : written.items())
            if (value.is_array())
                for (auto& e : value) e = std::round(e.get<double>() * 1e4) / 1e4;
        EXPECT_EQ(written, Json::parse(c.fields));
    }
    auto* level = Assets::Load<IntegerVariable>("assets/kinds/v0.json");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->value, -4);
    EXPECT_EQ(level->_defaultValue, 2);
    EXPECT_TRUE(level->autoLoad);
    EXPECT_FALSE(level->autoSave);
}

// Each row holds one mistake and must give exactly one line: the file, the JSON pointer and what
// was expected there. The whole list is compared, so a second error would fail the row too.
TEST_F(ReferenceCodecsTest, BadReferencesAreNamedByFileAndPointer) {
    struct Case {
        const char* fields;
        const char* message;
    };
    // The pointer goes as deep as the mistake. A bad member is named itself, as in
    // /fields/i/constant, while a value that fits neither the plain nor the object form is
    // reported at /fields/i. A misspelt member or mode also gets a suggestion, and 1 does not pass
    // for true.
    const Case cases[] = {
        {R"({"i": {"variable": "assets/variables/F.json"}})",
         "holder.json: /fields/i/variable: 'assets/variables/F.json' is a FloatVariable, expected "
         "a IntegerVariable"},
        {R"({"b": {"variable": "assets/variables/I.json", "useMode": "useVariable"}})",
         "holder.json: /fields/b/variable: 'assets/variables/I.json' is a IntegerVariable, "
         "expected a BooleanVariable"},
        {R"({"i": {"variable": "assets/variables/Gone.json"}})",
         "holder.json: /fields/i/variable: dangling reference: there is no file "
         "'assets/variables/Gone.json'"},
        {R"({"i": {"varible": "assets/variables/I.json"}})",
         "holder.json: /fields/i/varible: unknown member 'varible' of a variable reference (did "
         "you mean 'variable'?)"},
        {R"({"i": {"variable": "assets/variables/I.json", "useMode": "monitorVariabel"}})",
         "holder.json: /fields/i/useMode: unknown name 'monitorVariabel'; expected one of "
         "useConstant, "
         "useVariable, monitorVariable (or its number) (did you mean 'monitorVariable'?)"},
        {R"({"i": {"constant": "three"}})",
         "holder.json: /fields/i/constant: expected an integer, got the string \"three\""},
        {R"({"i": "three"})",
         "holder.json: /fields/i: expected an integer or { \"variable\": asset path, \"useMode\": "
         "\"useVariable\", \"monitorVariable\" or \"useConstant\", \"constant\": value }, got the "
         "string \"three\""},
        {R"({"b": 1})",
         "holder.json: /fields/b: expected true or false or { \"variable\": asset path, "
         "\"useMode\": \"useVariable\", \"monitorVariable\" or \"useConstant\", \"constant\": "
         "value }, got the number 1"},
        {R"({"v3": [1, 2]})",
         "holder.json: /fields/v3: expected a Vector3 as [x, y, z], got an array of 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        auto* h = holderObject->AddComponent<ReferenceHolder>();
        EXPECT_EQ(ReadInto(*h, c.fields), std::vector<std::string>{c.message});
        // A refused reference keeps what it had.
        EXPECT_EQ(h->i.useMode, Mode::useConstant);
        // In the row with the misspelt mode the variable path is good, yet the variable is still
        // not set: one bad member refuses the reference as a whole and not just that member.
        EXPECT_FALSE(h->i.variable);
        DestroyImmediate(h);
    }
}

// Changes a reference's variable through the generic field slots, without using the reference
// type's own setter, and checks that a slot refuses a variable of another type.
TEST_F(ReferenceCodecsTest, FieldWalkRepointsTheVariableOfAReference) {
    Write("assets/variables/Other.json",
          R"({ "type": "IntegerVariable", "fields": { "value": 40 } })");
    auto* h = holderObject->AddComponent<ReferenceHolder>();
    ASSERT_EQ(ReadInto(*h, R"({ "i": {"variable": "assets/variables/I.json"},
                                "f": {"variable": "assets/variables/F.json"} })"),
              std::vector<std::string>{});
    auto* other = Assets::Load<IntegerVariable>("assets/variables/Other.json");
    ASSERT_NE(other, nullptr);

    // The reference itself is visited, then its variable slot, which takes only its own kind.
    std::vector<std::string> seen;
    // Only i is an IntegerReference, so only one "reference" line is recorded. Every one of the
    // eight references then offers its variable slot, which carries the name of the field it
    // belongs to; that is why "i" appears twice.
    WalkFields(*h, [&](FieldSlot& slot) {
        if (slot.As<IntegerReference>()) seen.push_back("reference " + slot.Field().name);
        if (!slot.IsReference()) return;
        seen.push_back("variable " + slot.Field().name);
        if (slot.Field().name == "i") {
            // The same IntegerVariable is offered to both slots: the integer one takes it, and the
            // float one returns false and leaves its variable alone.
            EXPECT_TRUE(slot.SetReferenceTarget(other));
        } else if (slot.Field().name == "f") {
            EXPECT_FALSE(slot.SetReferenceTarget(other));
        }
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"reference i", "variable i", "variable f",
                                              "variable b", "variable s", "variable c",
                                              "variable v2", "variable v3", "variable q"}));
    // I.json holds 7 and Other.json 40, so the 40 shows that Value() reads through the variable
    // set during the walk.
    EXPECT_EQ(h->i.Value(), 40);
    EXPECT_EQ(h->f.variable.Get(), Assets::Get("assets/variables/F.json"));
    // The new path is what gets written. The mode is still useVariable, the default beside a
    // variable, so it does not appear.
    EXPECT_EQ(content_support::WrittenFields(*h)["i"],
              Json::parse(R"({"variable": "assets/variables/Other.json"})"));
}

}  // namespace
