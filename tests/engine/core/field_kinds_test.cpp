// Field kinds: every kind read from JSON and written back in its canonical form, the strict
// checks on each, the test-only kind added from outside the engine, and the field walk.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "content_fixture.h"
#include "support/field_round_trip.h"

namespace {

using namespace engine;
using namespace content_test;
using Json = nlohmann::json;

using content_support::ReadFieldsFrom;
using content_support::WrittenFields;

// Tables of JSON inputs drive most of the tests here: each row is put into a small fields object,
// read into a new Kinds component, and then either written back and compared or checked for its
// exact error. The remaining tests look at the C++ values that reading produces, the order of
// inherited fields, and the walk that visits fields and can change them in place. Rows that name
// an asset need its file written first, as references are resolved while reading.
struct RoundTrip {
    const char* field;
    const char* input;
    const char* canonical;  // what it is written back as
};

class FieldKindsTest : public ContentTest {};

// Several inputs have more than one spelling but a single written form. Flags given as 6 come back
// as Hearing (2) and Smell (4), a lone flag as a plain string, a colour without alpha gains 1,
// curve keys are sorted by time with missing tangents as 0, and members left out of a record
// appear with their defaults.
TEST_F(FieldKindsTest, EveryKindReadsAndWritesBackCanonically) {
    Write("assets/c.json", R"({ "type": "Counter", "fields": { "value": 7 } })");
    const RoundTrip cases[] = {
        {"count", "-42", "-42"},
        {"capacity", "4000000000", "4000000000"},
        {"speed", "2.5", "2.5"},
        {"speed", "3", "3.0"},
        {"speed", "0.1", "0.1"},
        {"precise", "0.125", "0.125"},
        {"flag", "true", "true"},
        {"label", "\"hello\"", "\"hello\""},
        {"mood", "\"Angry\"", "\"Angry\""},
        {"mood", "1", "\"Alert\""},
        {"senses", "[\"Sight\", \"Smell\"]", "[\"Sight\", \"Smell\"]"},
        {"senses", "2", "\"Hearing\""},
        {"senses", "6", "[\"Hearing\", \"Smell\"]"},
        {"v2", "[1, 2]", "[1.0, 2.0]"},
        {"v3", "[1, -2, 0.5]", "[1.0, -2.0, 0.5]"},
        {"v4", "[1, 2, 3, 4]", "[1.0, 2.0, 3.0, 4.0]"},
        {"turn", "[0, 90, 0]", "[0.0, 90.0, 0.0]"},
        {"tint", "\"#FF0000\"", "[1.0, 0.0, 0.0, 1.0]"},
        {"tint", "\"#00FF0000\"", "[0.0, 1.0, 0.0, 0.0]"},
        {"tint", "[0.5, 0.25, 1]", "[0.5, 0.25, 1.0, 1.0]"},
        {"mask", "[\"Default\", \"UI\"]", "[\"Default\", \"UI\"]"},
        {"mask", "8", "8"},
        {"mask", "[]", "[]"},
        {"area", "[1, 2, 3, 4]", "[1.0, 2.0, 3.0, 4.0]"},
        {"curve", "[[1, 1], [0, 0, 0, 2]]", "[[0.0, 0.0, 0.0, 2.0], [1.0, 1.0, 0.0, 0.0]]"},
        {"curve", "[{\"time\": 0, \"value\": 1, \"outTangent\": \"Infinity\"}]",
         "[[0.0, 1.0, 0.0, \"Infinity\"]]"},
        {"weights", "[0.5, 1]", "[0.5, 1.0]"},
        {"points", "[[1, 2, 3]]", "[[1.0, 2.0, 3.0]]"},
        {"stats", "{\"hp\": 3, \"tiers\": [1, 2]}",
         "{\"armour\": 0.0, \"hp\": 3, \"tiers\": [1, 2]}"},
        {"waves", "[{\"hp\": 1}]", "[{\"armour\": 0.0, \"hp\": 1, \"tiers\": []}]"},
        {"counter", "\"assets/c.json\"", "\"assets/c.json\""},
        {"counter", "null", "null"},
        {"threshold", "5", "5"},
        {"threshold", "{\"variable\": \"assets/c.json\"}", "{\"variable\": \"assets/c.json\"}"},
        {"enabled", "false", "false"},
    };
    for (const RoundTrip& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = " + c.input);
        GameObject* go = GameObject::Create("holder", Scene());
        auto* k = go->AddComponent<Kinds>();
        std::string fields = std::string("{\"") + c.field + "\": " + c.input + "}";
        // An empty list means that reading reported no errors.
        EXPECT_EQ(ReadFieldsFrom(*k, fields), std::vector<std::string>{});
        // The comparison is between parsed values, so spacing and the order of keys in the table's
        // text do not matter.
        Json written = WrittenFields(*k)[c.field];
        EXPECT_EQ(written, Json::parse(c.canonical));

        // The canonical form reads back to the same value.
        auto* again = go->AddComponent<Kinds>();
        // A second, new component is used so that the value must come from the written text and
        // cannot be left over from the first reading.
        EXPECT_EQ(
            ReadFieldsFrom(*again, std::string("{\"") + c.field + "\": " + written.dump() + "}"),
            std::vector<std::string>{});
        EXPECT_EQ(WrittenFields(*again)[c.field], written);
        // Each row gets its own object, so no field set by one row is seen by the next.
        DestroyImmediate(go);
    }
}

TEST_F(FieldKindsTest, ValuesLandInTheFields) {
    Write("assets/c.json", R"({ "type": "Counter", "fields": { "value": 7 } })");
    GameObject* go = GameObject::Create("holder", Scene());
    auto* k = go->AddComponent<Kinds>();
    EXPECT_EQ(ReadFieldsFrom(*k, R"({ "turn": [0, 90, 0], "tint": "#FF000080", "senses": ["Sight",
        "Hearing"], "curve": [[0, 0, 1, 1], [2, 2, 1, 1]], "threshold": {"variable":
        "assets/c.json"}, "mask": ["Water"] })"),
              std::vector<std::string>{});
    // A quarter turn about the y axis carries forward onto right. Rotation in floats is not exact,
    // so the length of the difference is compared with a small tolerance.
    EXPECT_NEAR((k->turn * Vector3::forward - Vector3::right).magnitude(), 0, 1e-5f);
    // The last two hex digits are the alpha: 80 is 128, out of 255.
    EXPECT_NEAR(k->tint.a, 128 / 255.0f, 1e-6f);
    // Sight (1) and Hearing (2) combine to 3.
    EXPECT_EQ(static_cast<int>(k->senses), 3);
    // Keys at (0, 0) and (2, 2) with slopes of 1 make a straight line, so the value at 1 is 1.
    EXPECT_FLOAT_EQ(k->curve.Evaluate(1), 1);
    // The 7 comes from the asset file, which shows that the reference was resolved and the
    // constant is not used.
    EXPECT_EQ(k->threshold.Value(), 7);
    // The layer name Water stands for layer 4, so the mask has that single bit set.
    EXPECT_EQ(k->mask.value, 1 << 4);
}

struct BadValue {
    const char* field;
    const char* input;
    const char* message;  // at /fields/<field>...
};

// The whole message is compared, including the pointer to the exact element (/fields/v3/2 is the
// third number) and any suggested spelling. The number 4294967296 is 2 to the power 32 and would
// turn into 0, a valid Calm, if cut to 32 bits before the check. For flags, 8 is refused because
// the known ones add up to 7.
TEST_F(FieldKindsTest, EachKindRefusesWhatItIsNot) {
    const BadValue cases[] = {
        {"count", "1.5", "/fields/count: expected an integer, got the number 1.5"},
        {"count", "3000000000",
         "/fields/count: expected an integer from -2147483648 to 2147483647, got the number "
         "3000000000"},
        {"capacity", "-1", "/fields/capacity: expected a whole number from 0, got the number -1"},
        {"speed", "\"fast\"", "/fields/speed: expected a number, got the string \"fast\""},
        {"flag", "1", "/fields/flag: expected true or false, got the number 1"},
        {"label", "null", "/fields/label: expected a string, got null"},
        {"mood", "\"Angy\"",
         "/fields/mood: unknown name 'Angy'; expected one of Calm, Alert, Angry (or its number) "
         "(did you mean 'Angry'?)"},
        // Numbers must name a value: anything else reaches code that switches over the enum.
        {"mood", "3",
         "/fields/mood: 3 is not a value of the enum; expected one of Calm, Alert, Angry (or its "
         "number)"},
        {"mood", "-1",
         "/fields/mood: -1 is not a value of the enum; expected one of Calm, Alert, Angry (or "
         "its number)"},
        {"mood", "4294967296",
         "/fields/mood: expected an integer from -2147483648 to 2147483647, got the number "
         "4294967296"},
        {"mood", "[\"Calm\", \"Alert\"]",
         "/fields/mood: expected one of Calm, Alert, Angry (or its number), got an array of 2"},
        {"senses", "8",
         "/fields/senses: 8 is not made of the enum's flags; expected one of None, Sight, "
         "Hearing, Smell (a list of them, or their number)"},
        {"senses", "-2",
         "/fields/senses: -2 is not made of the enum's flags; expected one of None, Sight, "
         "Hearing, Smell (a list of them, or their number)"},
        {"v3", "[1, 2]", "/fields/v3: expected a Vector3 as [x, y, z], got an array of 2"},
        {"v3", "[1, 2, \"x\"]", "/fields/v3/2: expected a number, got the string \"x\""},
        {"tint", "\"red\"",
         "/fields/tint: expected a colour as \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a] (0..1, "
         "alpha optional), got the string \"red\""},
        {"mask", "[\"Default\", \"Watr\"]",
         "/fields/mask/1: unknown layer 'Watr' (did you mean 'Water'?)"},
        {"weights", "[1, true]", "/fields/weights/1: expected a number, got true"},
        {"stats", "{\"hpp\": 1}",
         "/fields/stats/hpp: unknown field 'hpp' of this record (did you mean 'hp'?)"},
        {"counter", "\"assets/none.json\"",
         "/fields/counter: dangling reference: there is no file 'assets/none.json'"},
        {"buddy", "\"#someone\"",
         "/fields/buddy: '#someone' refers to a scene object, which only scene and prefab files "
         "may do"},
        {"threshold", "\"x\"",
         "/fields/threshold: expected an integer or { \"variable\": asset path }, got the string "
         "\"x\""},
        {"sped", "1", "/fields/sped: unknown field 'sped' of 'Kinds' (did you mean 'speed'?)"},
    };
    for (const BadValue& c : cases) {
        SCOPED_TRACE(c.field);
        GameObject* go = GameObject::Create("holder", Scene());
        auto* k = go->AddComponent<Kinds>();
        std::string fields = std::string("{\"") + c.field + "\": " + c.input + "}";
        // The list has exactly one entry, so a bad value must not set off further errors. The
        // helper reports its text under the file name test.json.
        EXPECT_EQ(ReadFieldsFrom(*k, fields),
                  std::vector<std::string>{std::string("test.json: ") + c.message});
        DestroyImmediate(go);
    }
}

TEST_F(FieldKindsTest, BaseFieldsComeFirstAndAreInherited) {
    std::vector<std::string> names = FieldNames(Kinds::StaticType());
    // Stops here when the list is empty, since front() on an empty vector is undefined.
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front(), "enabled");
    // The three fields from Transform come before the class's own size.
    EXPECT_EQ(FieldNames(PanelTransform::StaticType()),
              (std::vector<std::string>{"localPosition", "localRotation", "localScale", "size"}));
}

// Two assets with different values make the swap visible: everything starts out on a.json with 1
// and should end on b.json with 2.
TEST_F(FieldKindsTest, WalkVisitsElementsRecordMembersAndPartsOfKinds) {
    Write("assets/a.json", R"({ "type": "Counter", "fields": { "value": 1 } })");
    Write("assets/b.json", R"({ "type": "Counter", "fields": { "value": 2 } })");
    GameObject* go = GameObject::Create("holder", Scene());
    auto* k = go->AddComponent<Kinds>();
    ASSERT_EQ(ReadFieldsFrom(*k, R"({ "counter": "assets/a.json", "threshold": { "variable":
        "assets/a.json" }, "waves": [{"hp": 1}, {"hp": 2}] })"),
              std::vector<std::string>{});
    Counter* b = Assets::Load<Counter>("assets/b.json");
    ASSERT_NE(b, nullptr);

    // Every reference to a Counter is pointed at b, the way per-instance cloning swaps them.
    std::vector<std::string> counterSlots;
    // Adds up the hp values met on the walk, to show that records inside a list are visited too.
    int hpSeen = 0;
    WalkFields(*go, [&](FieldSlot& slot) {
        // The type is checked after IsReference, so slots that hold plain values are passed over,
        // as are references to other classes.
        if (slot.IsReference() && slot.ReferenceType()->IsA(Counter::StaticType())) {
            counterSlots.push_back(slot.Field().name);
            EXPECT_TRUE(slot.SetReferenceTarget(b));
        }
        // The factor is 1 when the slot is not itself a list element and 0 otherwise, so an hp
        // slot with a wrong index would make the sum fall short. The two waves give 1 + 2, and the
        // untouched stats record adds 0.
        if (slot.Field().name == "hp") hpSeen += *slot.As<int>() * (slot.Index() == -1);
        // As gives null unless the slot holds this type, so the block runs for the threshold as a
        // whole, apart from the visit to the reference inside it.
        if (auto* r = slot.As<CountReference>()) {
            EXPECT_FALSE(r->useConstant);
        }
    });
    // The reference inside the threshold is reported under the name of the field that contains it.
    // The order follows the description, where counter comes before threshold.
    EXPECT_EQ(counterSlots, (std::vector<std::string>{"counter", "threshold"}));
    EXPECT_EQ(hpSeen, 3);
    EXPECT_EQ(k->counter.Get(), b);
    // Reading through the swapped reference now gives b's value.
    EXPECT_EQ(k->threshold.Value(), 2);

    // A reference refuses a target of another class.
    WalkFields(*k, [&](FieldSlot& slot) {
        if (slot.Field().name == "counter") {
            // The target is a game object where a Counter is required; the call reports failure
            // and, as checked below, the old target stays.
            EXPECT_FALSE(slot.SetReferenceTarget(go));
        }
    });
    EXPECT_EQ(k->counter.Get(), b);
}

TEST_F(FieldKindsTest, PropertiesWrittenBackOnlyWhenTheWalkChangesThem) {
    GameObject* go = GameObject::Create("holder", Scene());
    go->transform()->SetLocalPosition({1, 2, 3});
    WalkFields(*go->transform(), [&](FieldSlot& slot) {
        // The name is needed as well as the type, because a transform can have other Vector3
        // fields, such as its scale.
        if (auto* v = slot.As<Vector3>(); v && slot.Field().name == "localPosition") {
            *v = Vector3(4, 5, 6);
            // The position is read and set through methods, so the change made through the slot's
            // pointer has to be announced for the walk to pass it on to the transform.
            slot.MarkChanged();
        }
    });
    EXPECT_EQ(go->transform()->localPosition(), Vector3(4, 5, 6));
}

}  // namespace
