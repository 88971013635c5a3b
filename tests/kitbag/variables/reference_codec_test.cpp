// Variable references as described fields: read from content, written back, strict about
// members, and seen by field walks as the reference followed by its variable.
#include "kitbag/variables/reference_codec.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "kitbag/variables/float_reference.h"
#include "kitbag/variables/string_reference.h"
#include "support/engine_fixture.h"

namespace {

using Json = nlohmann::json;
using kitbag::FloatReference;
using kitbag::StringReference;
using Mode = kitbag::VariableReference::UseMode;

// Holds one reference of each kind, so the codec is exercised as it would be for the fields of a
// real component.
class RefHolder : public engine::Behaviour {
    HUSHRUN_TYPE(RefHolder, engine::Behaviour)

public:
    FloatReference speed;
    StringReference label;
    static void Describe(engine::ClassBuilder<RefHolder>& b) {
        // The field names become the JSON keys and also the names reported by error messages and
        // field walks.
        b.Field("speed", &RefHolder::speed).Field("label", &RefHolder::label);
    }
};
HUSHRUN_REGISTER_TYPE(RefHolder)

std::vector<std::string> ReadInto(engine::Object& obj, const std::string& text) {
    // The data value gets the addresses of these strings, so they must outlive the read; being
    // static, they do. The pointer /fields is the prefix that places errors as if the object stood
    // inside a full content file.
    static const std::string file = "enemy.json", pointer = "/fields";
    Json j = Json::parse(text);
    std::vector<engine::ContentError> errors;
    engine::ReadContext ctx(errors);
    engine::ReadFields(obj, engine::DataValue::Root(&j, &file, &pointer), ctx);
    std::vector<std::string> out;
    for (auto& e : errors) out.push_back(e.ToString());
    return out;
}

class ReferenceCodecTest : public testing_support::EngineTest {};

TEST_F(ReferenceCodecTest, ReadsAndWritesModeConstantAndVariable) {
    RefHolder h;
    // Set before reading, to show that a key absent from the text leaves its field alone instead
    // of resetting it.
    h.label.constantValue = "kept";
    EXPECT_TRUE(ReadInto(h, R"({"speed": {"useMode": "monitorVariable", "constantValue": 2.5,
                                          "variable": null}})")
                    .empty());
    EXPECT_EQ(h.speed.useMode, Mode::monitorVariable);
    EXPECT_EQ(h.speed.constantValue, 2.5f);
    EXPECT_EQ(h.label.constantValue, "kept") << "fields not in the file keep their values";

    Json out;
    engine::WriteContext wctx;
    engine::WriteFields(h, engine::DataOut(&out), wctx);
    // The entire object is compared, so the null variable must be written out too and no further
    // member may appear.
    EXPECT_EQ(out["speed"], Json::parse(R"({"useMode": "monitorVariable", "constantValue": 2.5,
                                           "variable": null})"));
    // Writing covers all described fields, including this one, which the input did not mention.
    EXPECT_EQ(out["label"]["constantValue"], "kept");
}

TEST_F(ReferenceCodecTest, BadInputIsNamedWithItsPlace) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // One row for each kind of mistake: a number in place of the object, a member name in the
    // wrong case, an unknown mode word, and a number where the constant is text.
    const Case cases[] = {
        {R"({"speed": 3})", "/fields/speed"},
        {R"({"speed": {"usemode": "useVariable"}})", "usemode"},
        {R"({"speed": {"useMode": "always"}})", "/fields/speed/useMode"},
        {R"({"label": {"constantValue": 4}})", "/fields/label/constantValue"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A new holder for each row, so values read for one case can't reach the next.
        RefHolder h;
        std::vector<std::string> errors = ReadInto(h, c.text);
        // A single mistake must give a single message, not a second one from an outer level.
        ASSERT_EQ(errors.size(), 1u);
        // Only the file and the place are searched for, which leaves the rest of the wording free
        // to change.
        EXPECT_NE(errors[0].find("enemy.json"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.expected), std::string::npos) << errors[0];
    }
}

TEST_F(ReferenceCodecTest, WalksMeetTheReferenceThenItsVariable) {
    RefHolder h;
    std::vector<std::string> seen;
    engine::WalkFields(h, [&](engine::FieldSlot& s) {
        // This test matches float references alone, so label adds no ":reference" entry and shows
        // up just through its variable.
        if (s.Is<FloatReference>()) seen.push_back(s.Field().name + ":reference");
        // The variable's slot carries the name of the field that holds the reference, which is why
        // "speed" appears twice. The type name is known even though no variable is assigned.
        if (s.IsReference()) seen.push_back(s.Field().name + ":" + s.ReferenceType()->Name());
    });
    const std::vector<std::string> expected = {"speed:reference", "speed:FloatVariable",
                                               "label:StringVariable"};
    // The order is part of the check: the reference is visited before the variable inside it, and
    // the fields follow in the order they were described.
    EXPECT_EQ(seen, expected);
}

}  // namespace
