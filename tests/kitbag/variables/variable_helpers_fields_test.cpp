// The variable-driven helpers read from content: the label, the three approximators and the
// changer keep every authored field through a read, a canonical write and a second read, and an
// approximator loaded from a file follows its driver.
#include <gtest/gtest.h>

#include "engine/core/assets.h"
#include "kitbag/support/kitbag_fixture.h"
#include "kitbag/variables/approximator_color.h"
#include "kitbag/variables/approximator_float.h"
#include "kitbag/variables/approximator_vector3.h"
#include "kitbag/variables/integer_variable.h"
#include "kitbag/variables/ui_dynamic_label.h"
#include "kitbag/variables/variable_changer.h"
#include "support/field_round_trip.h"

namespace {

using content_support::CheckFieldCases;
using engine::Color;
using engine::Vector3;
using namespace kitbag;
using Mode = VariableReference::UseMode;

// Checks the JSON form of each helper's fields through tables handed to CheckFieldCases, then
// loads one authored approximator and drives it. A table row holds the field name, the text as
// authored, the text expected back and a predicate on the loaded object. The two texts differ
// where the reader accepts a shorter form than the writer produces. The last test needs the asset
// files themselves, since it follows the reference stored in one of them.
class VariableHelpersFieldsTest : public kitbag_test::KitbagTest {};

TEST_F(VariableHelpersFieldsTest, LabelFields) {
    using L = UIDynamicLabel;
    // A float comes back with a decimal point (shift: 1 becomes 1.0), while an integer such as
    // precisionPoint stays 2. Enums are written by name and asset references by path.
    CheckFieldCases<L>({
        {"labelType", "\"Complex\"", "\"Complex\"",
         [](const L& l) { return l.labelType == L::LabelType::Complex; }},
        {"data", "\"assets/variables/ShowcaseLanded.json\"",
         "\"assets/variables/ShowcaseLanded.json\"",
         [](const L& l) { return l.data && l.data->name == "ShowcaseLanded"; }},
        {"prefix", "\"Level \"", "\"Level \"",
         [](const L& l) { return l.prefix.Value() == "Level "; }},
        {"postfix", "\"!\"", "\"!\"", [](const L& l) { return l.postfix.Value() == "!"; }},
        {"result", "\"\"", "\"\"", [](const L& l) { return l.result.Value().empty(); }},
        {"formatString", "\"{0} of {1}\"", "\"{0} of {1}\"",
         [](const L& l) { return l.formatString == "{0} of {1}"; }},
        {"dataArray",
         "[\"assets/variables/ShowcaseLanded.json\", null, \"assets/variables/ShowcaseFill.json\"]",
         "[\"assets/variables/ShowcaseLanded.json\", null, \"assets/variables/ShowcaseFill.json\"]",
         [](const L& l) {
             // The null in the middle must keep its slot: dropping it would move the third asset
             // to index 1 and shift every later position. The cast also proves that the last entry
             // was loaded as its concrete type.
             return l.dataArray.size() == 3 && l.dataArray[0] && !l.dataArray[1] &&
                    dynamic_cast<ApproximatorFloat*>(l.dataArray[2].Get());
         }},
        {"shift", "1", "1.0", [](const L& l) { return l.shift == 1.0f; }},
        {"precisionPoint", "2", "2", [](const L& l) { return l.precisionPoint == 2; }},
        {"addZeros", "true", "true", [](const L& l) { return l.addZeros; }},
        {"updateEveryFrame", "false", "false", [](const L& l) { return !l.updateEveryFrame; }},
        {"bigNumberReduction", "true", "true", [](const L& l) { return l.bigNumberReduction; }},
        {"steps", "[1000, 1000]", "[1000.0, 1000.0]",
         [](const L& l) {
             return l.steps == std::vector<float>{1000, 1000};
         }},
        {"stepPrefixes", "[\"K\", \"M\"]", "[\"K\", \"M\"]",
         [](const L& l) {
             return l.stepPrefixes == std::vector<std::string>{"K", "M"};
         }},
        {"tolerance", "0.5", "0.5", [](const L& l) { return l.tolerance == 0.5f; }},
        {"target", "null", "null", [](const L& l) { return !l.target; }},
    });
}

TEST_F(VariableHelpersFieldsTest, ApproximatorFields) {
    // A value that may be a constant or a variable has two written forms: a bare constant, as for
    // a and b, or an object holding a variable path, as for t.
    CheckFieldCases<ApproximatorFloat>({
        {"a", "2", "2.0", [](const ApproximatorFloat& x) { return x.a.Value() == 2.0f; }},
        {"b", "4", "4.0", [](const ApproximatorFloat& x) { return x.b.Value() == 4.0f; }},
        {"t", "{\"variable\": \"assets/variables/ShowcaseSpawnTimer.json\"}",
         "{\"variable\": \"assets/variables/ShowcaseSpawnTimer.json\"}",
         [](const ApproximatorFloat& x) {
             // The JSON gives only the path, so reading that form must also switch the mode to
             // useVariable; otherwise the constant would still be in use.
             return x.t.variable && x.t.useMode == Mode::useVariable;
         }},
        {"ac", "[[0, 0, 1, 1], [1, 1, 1, 1]]", "[[0.0, 0.0, 1.0, 1.0], [1.0, 1.0, 1.0, 1.0]]",
         [](const ApproximatorFloat& x) { return x.ac.Evaluate(0.5f) == 0.5f; }},
    });
    // Short forms are expanded on writing. The hex colour has no alpha digits and gets alpha 1.0,
    // and the two-number curve key [0, 1] gains two zeros. A curve with that single key is
    // constant, hence 1 at 0.3.
    CheckFieldCases<ApproximatorColor>({
        {"a", "\"#FF0000\"", "[1.0, 0.0, 0.0, 1.0]",
         [](const ApproximatorColor& x) { return x.a.Value() == Color(1, 0, 0, 1); }},
        {"ac", "[[0, 1]]", "[[0.0, 1.0, 0.0, 0.0]]",
         [](const ApproximatorColor& x) { return x.ac.Evaluate(0.3f) == 1.0f; }},
    });
    CheckFieldCases<ApproximatorVector3>({
        {"b", "[0, 5, 0]", "[0.0, 5.0, 0.0]",
         [](const ApproximatorVector3& x) { return x.b.Value() == Vector3(0, 5, 0); }},
        {"t", "0.25", "0.25", [](const ApproximatorVector3& x) { return x.t.Value() == 0.25f; }},
    });
}

TEST_F(VariableHelpersFieldsTest, ChangerFields) {
    using C = VariableChanger;
    // The negative min shows that the bounds are signed and that reading does not raise them to
    // zero.
    CheckFieldCases<C>({
        {"variable", "{\"variable\": \"assets/variables/ShowcaseLanded.json\"}",
         "{\"variable\": \"assets/variables/ShowcaseLanded.json\"}",
         [](const C& c) {
             return c.variable.variable && c.variable.variable->name == "ShowcaseLanded";
         }},
        {"cycled", "true", "true", [](const C& c) { return c.cycled; }},
        {"min", "-2", "-2", [](const C& c) { return c.min == -2; }},
        {"max", "3", "3", [](const C& c) { return c.max == 3; }},
    });
}

// The authored fill follows the timer variable through its curve once loaded.
TEST_F(VariableHelpersFieldsTest, LoadedApproximatorFollowsItsDriver) {
    auto* fill = engine::Assets::Load<ApproximatorFloat>("assets/variables/ShowcaseFill.json");
    ASSERT_NE(fill, nullptr);
    // The driver is taken from the approximator's own reference, so the assignments below reach
    // the very object it reads.
    FloatVariable* timer = fill->t.variable.Get();
    ASSERT_NE(timer, nullptr);
    timer->SetValue(0.25f);
    // Nothing runs between the assignment and the read, neither a frame nor an update call, so
    // Value() has to reflect the new driver value at once.
    EXPECT_FLOAT_EQ(fill->Value(), 0.25f);
    timer->SetValue(2.0f);  // past the end of the curve: clamped to b
    EXPECT_FLOAT_EQ(fill->Value(), 1.0f);
}

}  // namespace
