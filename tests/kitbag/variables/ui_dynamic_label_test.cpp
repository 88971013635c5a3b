// UIDynamicLabel: decimal text (with the single-precision digit walk), Simple and Complex texts
// of every kind, big-number reduction, format strings, the value operations, and the widgets.
#include "kitbag/variables/ui_dynamic_label.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "kitbag/variables/boolean_variable.h"
#include "kitbag/variables/color_variable.h"
#include "kitbag/variables/float_variable.h"
#include "kitbag/variables/integer_variable.h"
#include "kitbag/variables/quaternion_variable.h"
#include "kitbag/variables/string_variable.h"
#include "kitbag/variables/vector2_variable.h"
#include "kitbag/variables/vector3_variable.h"
#include "support/engine_fixture.h"

namespace {

using engine::GameObject;
using kitbag::UIDynamicLabel;
using LabelType = UIDynamicLabel::LabelType;

// Digits are cut off and not rounded, so 2.99 with no decimals gives 2. Zeros are held back until
// a later digit needs them: 2.0625 with two decimals gives 2.06, while 1.05 with one gives 1.
TEST(DecimalTextTest, DigitsComeFromTheSinglePrecisionWalk) {
    const struct Case {
        float x;
        // The highest number of decimals; a negative count acts like 0, as 7.25 with -3 gives 7.
        int precision;
        // Fills up with zeros to the full precision, so 2.5 with three decimals becomes 2.500, and
        // 3 with two becomes 3.00.
        bool addZeros;
        const char* text;
    } cases[] = {
        {2.5f, 3, false, "2.5"},
        {2.5f, 3, true, "2.500"},
        {2.0625f, 2, false, "2.06"},
        {3.0f, 2, false, "3"},
        {3.0f, 2, true, "3.00"},
        {3.1f, 2, false, "3.09"},  // 3.1 is stored as 3.0999999
        {1.05f, 1, false, "1"},    // 1.0499999: the held zero is dropped
        {1.05f, 1, true, "1.0"},
        {2.99f, 0, false, "2"},
        {7.25f, -3, false, "7"},
        {0.0f, 2, false, "0"},
        {0.0f, 2, true, "0.00"},
        {-2.5f, 2, false, "-2.5"},
        {-2.5f, 2, true, "-2.50"},
        {-0.5f, 1, false, "-0.5"},
        {-0.001f, 2, false, "0"},
        {-7.9f, 0, false, "-7"},
        {2500000.0f, 1, false, "2500000"},
    };
    // The sign follows the digits that are left: -0.5 keeps it, but -0.001 with two decimals has
    // only zeros and becomes a plain 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " with " << c.precision);
        EXPECT_EQ(UIDynamicLabel::DecimalText(c.x, c.precision, c.addZeros), c.text);
    }
}

// Gives each test a scene, an object and one label on it. No widget is attached, so tests read the
// text from the label's result.
class UIDynamicLabelTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The scene is created first so that there is one to hold the object.
        engine::SceneManager::CreateScene("labels");
        holder = GameObject::Create("label");
        label = holder->AddComponent<UIDynamicLabel>();
    }
    // The two finders are static and shared by all labels, and the widget test sets them to
    // lambdas that capture its local variables by reference. They are cleared before the base
    // fixture takes the engine down, so nothing can call into variables that are gone.
    void TearDown() override {
        UIDynamicLabel::findText = nullptr;
        UIDynamicLabel::findTextMesh = nullptr;
        EngineTest::TearDown();
    }
    // Setting fields on the label does not refresh result; UpdateText builds the text anew, so
    // each row of a table sees its own settings.
    std::string Text() {
        label->UpdateText();
        return label->result.Value();
    }
    // The steps are successive divisors, each applied to what the one before left: K stands for
    // 1000, M for 1000 * 1000 and B for a thousand times that. Each suffix belongs to the step
    // with the same index.
    void Reduction() {
        label->bigNumberReduction = true;
        label->steps = {1000, 1000, 1000};
        label->stepPrefixes = {"K", "M", "B"};
    }

    GameObject* holder = nullptr;
    UIDynamicLabel* label = nullptr;
};

TEST_F(UIDynamicLabelTest, SimpleLabelsShowEachKindBetweenPrefixAndPostfix) {
    kitbag::IntegerVariable level;
    level.value = 0;
    kitbag::FloatVariable speed;
    speed.value = 2.9f;
    kitbag::BooleanVariable flag;
    flag.value = true;
    kitbag::StringVariable word;
    word.value = "hush";
    kitbag::ColorVariable tint;
    tint.value = engine::Color(1, 0.5f, 0, 1);
    kitbag::Vector2Variable stick;
    stick.value = engine::Vector2(1, -0.25f);
    kitbag::Vector3Variable where;
    where.value = engine::Vector3(1, 2, 3.5f);
    kitbag::QuaternionVariable turn;
    turn.value = engine::Quaternion::identity;

    // Each row swaps the variable on the same label. A precision of -1 gives the type's standard
    // text; from 0 up, floats are cut to that many decimals, so 2.9 with 0 shows 2.
    const struct Case {
        const char* name;
        kitbag::ScriptObj_Variable* data;
        // Added to numbers before display. 2.9 + 0.25 shows 3.15, and the integer 0 with 1.7 shows
        // 1, the fraction being dropped. A string takes no notice of it.
        float shift;
        int precision;
        const char* text;
    } cases[] = {
        {"a 0-based level shown from 1", &level, 1.7f, -1, "<1>"},
        {"float standard text", &speed, 0.0f, -1, "<2.9>"},
        {"float with shift and decimals", &speed, 0.25f, 2, "<3.15>"},
        {"float whole part only", &speed, 0.0f, 0, "<2>"},
        {"bool", &flag, 0.0f, -1, "<True>"},
        {"string (no shift)", &word, 5.0f, 2, "<hush>"},
        {"colour", &tint, 0.0f, -1, "<RGBA(1.000, 0.500, 0.000, 1.000)>"},
        {"2D vector", &stick, 0.0f, -1, "<(1.00, -0.25)>"},
        {"3D vector", &where, 0.0f, -1, "<(1.00, 2.00, 3.50)>"},
        {"quaternion", &turn, 0.0f, -1, "<(0.00000, 0.00000, 0.00000, 1.00000)>"},
        {"no variable", nullptr, 0.0f, -1, "<>"},
    };
    label->prefix.SetValue("<");
    label->postfix.SetValue(">");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A null variable is allowed and leaves only the prefix and postfix, giving "<>".
        label->data = c.data;
        label->shift = c.shift;
        label->precisionPoint = c.precision;
        EXPECT_EQ(Text(), c.text);
    }
}

TEST_F(UIDynamicLabelTest, ComplexLabelsFormatTheirArgumentsInOrder) {
    kitbag::FloatVariable coins;
    kitbag::IntegerVariable kills;
    kills.value = 7;
    kitbag::BooleanVariable muted;
    muted.value = false;
    kitbag::Vector3Variable where;
    where.value = engine::Vector3(1, 2, 3);
    label->labelType = LabelType::Complex;
    // The position in this array is the number in the placeholder: {0} is coins, {1} kills, {2}
    // muted and {3} where. The format may use them in any order.
    label->dataArray = {&coins, &kills, &muted, &where};

    // Reduction comes before the decimals: 1234567 is divided down to 1.234567, cut to one decimal
    // and given its suffix, 1.2M. In a format, doubled braces stand for one brace, so {{{1:D3}}}
    // with 7 gives {007}, and F0 applies to each component of a vector.
    const struct Case {
        const char* name;
        float coins;
        const char* format;
        bool reduce;
        int precision;
        // A step is taken only when the number reaches step times tolerance. 1500 with tolerance 2
        // stays below 2000 and is shown whole, while 2500 with tolerance 1 passes 1000 and becomes
        // 2.5K.
        float tolerance;
        const char* text;
    } cases[] = {
        {"reduced to millions", 2500000, "{0} coins", true, -1, 1, "2.5M coins"},
        {"reduced with decimals", 1234567, "{0}", true, 1, 1, "1.2M"},
        {"reduced to thousands", 2500, "{0}", true, -1, 1, "2.5K"},
        {"below the first step", 999, "{0}", true, -1, 1, "999"},
        {"tolerance holds a step back", 1500, "{0}", true, -1, 2, "1500"},
        {"negatives are not reduced", -2500000, "{0}", true, -1, 1, "-2500000"},
        {"zero", 0, "{0}", true, 2, 1, "0"},
        {"decimals without reduction", 3.1f, "{0}", false, 2, 1, "3.09"},
        {"the value itself", 2.5f, "{0}", false, -1, 1, "2.5"},
        {"fixed decimals by the format", 2.5f, "{0:F2}", false, -1, 1, "2.50"},
        {"several, any order", 1, "{1}/{0} {2} {3}", false, -1, 1, "7/1 False (1.00, 2.00, 3.00)"},
        {"padded integer and braces", 0, "{{{1:D3}}}", false, -1, 1, "{007}"},
        {"vector with the format's decimals", 0, "{3:F0}", false, -1, 1, "(1, 2, 3)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only coins differs from row to row; the other three variables keep the values set above.
        coins.value = c.coins;
        label->formatString = c.format;
        label->bigNumberReduction = c.reduce;
        label->steps = {1000, 1000, 1000};
        label->stepPrefixes = {"K", "M", "B"};
        label->precisionPoint = c.precision;
        label->tolerance = c.tolerance;
        EXPECT_EQ(Text(), c.text);
    }
}

TEST_F(UIDynamicLabelTest, ReductionWithoutStepsShowsTheNumberWithoutSuffix) {
    kitbag::FloatVariable coins;
    coins.value = 2500000;
    label->labelType = LabelType::Complex;
    label->dataArray = {&coins};
    label->formatString = "{0}";
    Reduction();
    // Only the steps are emptied and the suffixes stay, to show that a suffix is not used unless a
    // step was taken.
    label->steps.clear();
    EXPECT_EQ(Text(), "2500000");
    int index = 0;
    // The index is an output: it names the last step taken, and -1 says that none was, which also
    // means no suffix.
    EXPECT_EQ(label->ReduceBigNumber(2500000, index), 2500000);
    EXPECT_EQ(index, -1);
    // Both steps are taken, 2500000 to 250000 to 25000. The last has index 1, beyond the single
    // suffix, so the number stands alone instead of borrowing the "x" of the first step.
    label->steps = {10, 10};
    label->stepPrefixes = {"x"};  // the second step has no suffix
    EXPECT_EQ(Text(), "25000");
}

TEST_F(UIDynamicLabelTest, BadPlaceholdersAreCopiedAsTheyStand) {
    kitbag::IntegerVariable kills;
    kills.value = 3;
    label->labelType = LabelType::Complex;
    // Two entries, the second null. So {1} is a valid placeholder with empty text, while {2} lies
    // past the end and is copied.
    label->dataArray = {&kills, nullptr};
    // The copied cases are an index out of range, the format X4, a brace that is never closed, a
    // negative number of decimals, a lone closing brace and a name instead of a number. None of
    // them stops the rest of the text from being built.
    const struct {
        const char* format;
        const char* text;
    } cases[] = {
        {"{0} of {2}", "3 of {2}"},
        {"[{1}]", "[]"},
        {"{0:X4}", "{0:X4}"},
        {"open {0", "open {0"},
        {"{0:F-2}", "{0:F-2}"},
        {"a } b", "a } b"},
        {"{x}", "{x}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        label->formatString = c.format;
        EXPECT_EQ(Text(), c.text);
    }
}

TEST_F(UIDynamicLabelTest, ValueOperationsStoreTheStandardTextWithoutRedrawing) {
    int drawn = 0;
    // Takes the place of a text widget, so any redraw would be counted.
    label->_textObj = [&](const std::string&) { ++drawn; };
    label->prefix.SetValue("x");
    label->postfix.SetValue("!");
    // Shift and precision are set to values that would show: with them -4 would become 6 and 2.75
    // would lose its decimals. The operations take no notice of either and use only the prefix and
    // postfix.
    label->shift = 10;
    label->precisionPoint = 0;
    const struct {
        const char* name;
        std::function<void()> call;
        const char* simple;
    } cases[] = {
        {"bool", [&] { label->GetStringFromBool(false); }, "xFalse!"},
        {"int, no shift", [&] { label->GetStringFromInt(-4); }, "x-4!"},
        {"float, no decimals rule", [&] { label->GetStringFromFloat(2.75f); }, "x2.75!"},
        {"string", [&] { label->GetStringFromString("hi"); }, "xhi!"},
        {"colour", [&] { label->GetStringFromColor(engine::Color::red); },
         "xRGBA(1.000, 0.000, 0.000, 1.000)!"},
        {"2D vector", [&] { label->GetStringFromVector2(engine::Vector2(0.5f, 1)); },
         "x(0.50, 1.00)!"},
        {"3D vector", [&] { label->GetStringFromVector3(engine::Vector3::up); },
         "x(0.00, 1.00, 0.00)!"},
        {"quaternion", [&] { label->GetStringFromQuaternion(engine::Quaternion::identity); },
         "x(0.00000, 0.00000, 0.00000, 1.00000)!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        label->labelType = LabelType::Simple;
        c.call();
        EXPECT_EQ(label->result.Value(), c.simple);
    }
    // In Complex mode the value passed in is argument 0, which the format may use more than once.
    // The prefix "x" and the postfix "!" are not added here.
    label->labelType = LabelType::Complex;
    label->formatString = "Got {0} ({0})";
    label->GetStringFromInt(7);
    EXPECT_EQ(label->result.Value(), "Got 7 (7)");
    // Nine operations have run by now, and none has sent its text to the sink; they only store it
    // in result.
    EXPECT_EQ(drawn, 0);
}

TEST_F(UIDynamicLabelTest, WidgetsAreFoundOnTheTargetOrTheLabelsObjectAndRedrawnEveryFrame) {
    engine::DestroyImmediate(holder);  // only the labels made here ask for widgets
    std::vector<std::string> texts, meshTexts;
    std::vector<GameObject*> askedText, askedMesh;
    // Stands in for a lookup that succeeds: it notes which object was asked and returns a sink
    // that collects the drawn texts.
    UIDynamicLabel::findText = [&](GameObject* go) -> UIDynamicLabel::TextSink {
        askedText.push_back(go);
        return [&](const std::string& s) { texts.push_back(s); };
    };
    UIDynamicLabel::findTextMesh = [&](GameObject* go) -> UIDynamicLabel::TextSink {
        askedMesh.push_back(go);
        return nullptr;  // no 3D text there
    };
    kitbag::IntegerVariable kills;
    GameObject* elsewhere = GameObject::Create("text");
    // Without a target the label asks its own object; with one it asks the target instead, not
    // both.
    const struct { bool useTarget; } cases[] = {{false}, {true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.useTarget);
        texts.clear();
        askedText.clear();
        askedMesh.clear();
        GameObject* go = GameObject::Create("label");
        // The object stays inactive while the label gets its variable, prefix and target, so it
        // does not start work with half of them set. Activating it afterwards lets the lookup see
        // the final target.
        go->SetActive(false);
        auto* l = go->AddComponent<UIDynamicLabel>();
        l->data = &kills;
        l->prefix.SetValue("Kills ");
        if (c.useTarget) l->target = elsewhere;
        go->SetActive(true);
        kills.SetValue(2);
        engine::Engine::Step();
        GameObject* expected = c.useTarget ? elsewhere : go;
        // Exactly one entry in each list: both finders are asked once, for the same object, even
        // though the one for 3D text finds nothing.
        EXPECT_EQ(askedText, std::vector<GameObject*>{expected});
        EXPECT_EQ(askedMesh, std::vector<GameObject*>{expected});
        kills.SetValue(3);
        engine::Engine::Step();
        // Two frames give two texts, each with the value current in its frame. The label redraws
        // without anyone calling UpdateText.
        EXPECT_EQ(texts, (std::vector<std::string>{"Kills 2", "Kills 3"}));
        // Removes this round's label, which would otherwise redraw in the steps of the next round
        // and add its own lines to texts.
        engine::DestroyImmediate(go);
    }
}

TEST_F(UIDynamicLabelTest, WithoutUpdateEveryFrameOnlyUpdateTextRedraws) {
    std::vector<std::string> texts;
    kitbag::IntegerVariable kills;
    kills.value = 1;
    label->updateEveryFrame = false;
    label->data = &kills;
    // The sink is set directly on the label, so the test needs no finder. It uses the 3D text
    // slot, where the test of the value operations uses the other one.
    label->_textMeshObj = [&](const std::string& s) { texts.push_back(s); };
    // Two whole frames pass with a variable and a sink in place, so a text here could only come
    // from the redraw that was switched off.
    engine::Engine::Step();
    engine::Engine::Step();
    EXPECT_TRUE(texts.empty());
    label->UpdateText();
    EXPECT_EQ(texts, std::vector<std::string>{"1"});
}

}  // namespace
