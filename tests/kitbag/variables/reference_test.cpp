// References: which listeners each mode tells, shared variables, the slot operations used by
// cloning, the vector extras, the errors of a reference without a variable, and clones.
#include <gtest/gtest.h>

#include <string>

#include "engine/prefs/player_prefs.h"
#include "kitbag/triggers/simple_trigger.h"
#include "kitbag/variables/color_reference.h"
#include "kitbag/variables/float_variable.h"
#include "kitbag/variables/integer_reference.h"
#include "kitbag/variables/quaternion_reference.h"
#include "kitbag/variables/vector2_reference.h"
#include "kitbag/variables/vector3_reference.h"
#include "kitbag/support/kitbag_fixture.h"

namespace {

using engine::PlayerPrefs;
using namespace kitbag;
using Mode = VariableReference::UseMode;

// One variable and one reference, each with a counter on its own onChange. SetUp does not connect
// the two; each test sets the reference's mode and variable as it needs.
class ReferenceTest : public kitbag_test::KitbagTest {
protected:
    void SetUp() override {
        KitbagTest::SetUp();
        // The name is part of the key under which the value is saved, here "LevelN_intPrefs", so
        // it is set before any test saves or loads.
        level.name = "LevelN";
        level.onChange.AddListener([this] { ++variableTold; });
        ref.onChange.AddListener([this] { ++referenceTold; });
    }
    // A plain member and not a loaded asset. The reference only points to it; being declared after
    // it, the reference is destroyed before it.
    IntegerVariable level;
    IntegerReference ref;
    int variableTold = 0;
    int referenceTold = 0;
};

// Assigns 5 in each mode and checks where it lands and who hears of it. With useConstant it is the
// reference's constant and the reference's listeners; with either variable mode it is the variable
// and the variable's listeners.
TEST_F(ReferenceTest, EachModeTellsOnlyItsOwnListeners) {
    struct ModeCase {
        Mode mode;
        // Expected results after the assignment, in the order they are checked. The last two bear
        // the names of the fixture's counters they are compared with.
        int variableValue, constant, variableTold, referenceTold;
    };
    const ModeCase cases[] = {
        {Mode::useConstant, 0, 5, 0, 1},
        {Mode::useVariable, 5, 0, 1, 0},
        {Mode::monitorVariable, 5, 0, 1, 0},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        // The same variable and reference serve all rows, so both values and both counters go back
        // to zero; otherwise a 5 left by an earlier row could pass for this row's result.
        level.value = 0;
        ref.constantValue = 0;
        variableTold = referenceTold = 0;
        ref.useMode = c.mode;
        ref.variable = &level;
        ref.SetValue(5);
        EXPECT_EQ(ref.Value(), 5);
        // The reference also converts to its value type, and the conversion has to follow the mode
        // just as Value() does.
        EXPECT_EQ(static_cast<int>(ref), 5);
        EXPECT_EQ(level.value, c.variableValue);
        EXPECT_EQ(ref.constantValue, c.constant);
        EXPECT_EQ(variableTold, c.variableTold);
        EXPECT_EQ(referenceTold, c.referenceTold);
    }
}

// The variable already holds 0, so neither call changes anything, yet both notify. The setter does
// not compare old and new values.
TEST_F(ReferenceTest, EveryAssignmentNotifiesAndSavesEvenWhenUnchanged) {
    level.autoSave = true;
    level.SetValue(0);
    level.SetValue(0);
    EXPECT_EQ(variableTold, 2);
    // The fallback -1 would mean that nothing was stored, so 0 proves that the unchanged value was
    // saved.
    EXPECT_EQ(PlayerPrefs::GetInt("LevelN_intPrefs", -1), 0);
}

TEST_F(ReferenceTest, ListenersAreToldAfterTheValueIsStoredAndSaved) {
    level.autoSave = true;
    // Neither -1 can come from the assignment of 4, so it would show that the listener never ran
    // or that nothing was stored at the time.
    int seenValue = -1, seenStored = -1;
    level.onChange.AddListener([&] {
        seenValue = level.value;
        seenStored = PlayerPrefs::GetInt("LevelN_intPrefs", -1);
    });
    level.SetValue(4);
    EXPECT_EQ(seenValue, 4);
    EXPECT_EQ(seenStored, 4);
}

// The setter calls listeners while it is still running, so an assignment from a listener nests. 15
// is seen first, the listener assigns 10, and the nested call records 10 before the outer one
// returns.
TEST_F(ReferenceTest, AListenerThatAssignsAgainReentersTheSetter) {
    std::vector<int> seen;
    level.onChange.AddListener([&] {
        seen.push_back(level.value);
        // The condition is what ends the nesting: 10 > 10 is false. As equal assignments notify
        // too, assigning without a condition would never end.
        if (level.value > 10) level.SetValue(10);
    });
    level.SetValue(15);
    EXPECT_EQ(level.Value(), 10);
    EXPECT_EQ(seen, (std::vector<int>{15, 10}));
}

TEST_F(ReferenceTest, TwoReferencesToOneVariableSeeEachOthersAssignments) {
    IntegerReference writer, reader;
    writer.useMode = Mode::useVariable;
    reader.useMode = Mode::monitorVariable;
    writer.variable = reader.variable = &level;
    writer.SetValue(3);
    EXPECT_EQ(reader.Value(), 3);
}

// Loading through a reference stores the value with the variable's setter, so its listeners are
// told; saving only reads the value and tells nobody.
TEST_F(ReferenceTest, LoadOfAReferenceGoesThroughTheVariablesSetter) {
    level.autoSave = true;
    level._defaultValue = 2;
    PlayerPrefs::SetInt("LevelN_intPrefs", 7);
    ref.useMode = Mode::useVariable;
    ref.variable = &level;
    ref.Load();
    EXPECT_EQ(level.value, 7);
    EXPECT_EQ(variableTold, 1);
    // A direct write to the member bypasses the setter, so the counter stays at 1 and the 9 is in
    // the preferences only once Save runs.
    level.value = 9;
    ref.Save();
    EXPECT_EQ(PlayerPrefs::GetInt("LevelN_intPrefs"), 9);
    EXPECT_EQ(variableTold, 1) << "Save tells nobody";
}

TEST_F(ReferenceTest, WithoutAVariableLoadAndSaveLogAndDoNothing) {
    DLog::SetDiagnostic(DLog::Level::Normal);
    ColorReference tint;
    // A variable mode with the variable left null, the one combination in which there is nothing
    // to load from or save to.
    tint.useMode = Mode::useVariable;
    testing::internal::CaptureStderr();
    engine::Color zero = tint.GetFromPrefs();
    tint.SetToPrefs(engine::Color::white);
    tint.Load();
    tint.Save();
    const std::string written = testing::internal::GetCapturedStderr();
    // The four channels are added up to catch an opaque black, whose alpha of 1 would make the sum
    // 1.
    EXPECT_EQ(zero.r + zero.g + zero.b + zero.a, 0.0f) << "the zero colour has alpha 0 too";
    const std::string load =
        "[DLog error Normal] There is no variable here, and it's trying to load!\n";
    const std::string save =
        "[DLog error Normal] There is no variable here, and it's trying to save!\n";
    // One line per call, in the order of the calls: GetFromPrefs reports a load, SetToPrefs a
    // save, then Load and Save.
    EXPECT_EQ(written, load + save + load + save);
    QuaternionReference q;
    EXPECT_EQ(q.constantValue.w, 0.0f) << "an empty reference holds the zero constant";
}

TEST_F(ReferenceTest, SetRefKeepsOnlyVariablesOfItsOwnKind) {
    FloatVariable speed;
    ref.variable = &level;
    // A variable of the wrong type does not leave the old one in place: the reference pointed to
    // level before and holds null afterwards.
    ref.SetRef(&speed);
    EXPECT_EQ(ref.GetRef(), nullptr);
    ref.SetRef(&level);
    EXPECT_EQ(ref.GetRef(), &level);
    ref.SetRef(nullptr);
    EXPECT_EQ(ref.GetRef(), nullptr);
}

TEST_F(ReferenceTest, Vector2SetRefHandsItsConstantToTheNewVariable) {
    Vector2Variable stick, other;
    int told = 0;
    stick.onChange.AddListener([&] { ++told; });
    Vector2Reference input(engine::Vector2(0.5f, -1));
    // Connecting the variable assigns the reference's constant to it through the setter, which is
    // why its listener is told once.
    input.SetRef(&stick);
    EXPECT_EQ(stick.value.x, 0.5f);
    EXPECT_EQ(stick.value.y, -1.0f);
    EXPECT_EQ(told, 1);
    IntegerVariable wrongKind;
    // The wrong type clears the reference, and the variable connected before is not assigned
    // again, so the counter stays at 1.
    input.SetRef(&wrongKind);
    EXPECT_EQ(input.GetRef(), nullptr);
    EXPECT_EQ(told, 1);
    Vector3Variable v3;
    Vector3Reference position(engine::Vector3(1, 2, 3));
    position.SetRef(&v3);
    EXPECT_EQ(v3.value.x, 0.0f) << "only the 2D reference hands over its constant";
}

TEST_F(ReferenceTest, SetDataCopiesTheConstantOnly) {
    IntegerReference source(42);
    source.useMode = Mode::useVariable;
    ref.useMode = Mode::useConstant;
    // The source is in useVariable mode, but only its constant 42 is taken over; the receiving
    // reference stays in useConstant.
    ref.SetData(source);
    EXPECT_EQ(ref.constantValue, 42);
    EXPECT_TRUE(ref.UseConstant());
    EXPECT_FALSE(ref.UsesRef());
    Vector2Reference otherKind(engine::Vector2(1, 1));
    // Data from a reference of another value type is ignored, so the 42 from before remains.
    ref.SetData(otherKind);
    EXPECT_EQ(ref.constantValue, 42);
}

TEST_F(ReferenceTest, VectorComponentSettersAssignTheWholeVector) {
    Vector3Variable position;
    position.name = "P";
    position.autoSave = true;
    int told = 0;
    position.onChange.AddListener([&] { ++told; });
    Vector3Reference r;
    r.useMode = Mode::useVariable;
    r.variable = &position;
    r.SetValue({1, 2, 3});
    // Takes the current (1, 2, 3), replaces y and assigns (1, 5, 3) in one go. That makes one
    // notification, two with the SetValue before it, and x keeps its 1.
    r.SetY(5);
    EXPECT_EQ(position.value.x, 1.0f);
    EXPECT_EQ(position.value.y, 5.0f);
    EXPECT_EQ(PlayerPrefs::GetFloat("P_Y_v3Prefs"), 5.0f);
    EXPECT_EQ(told, 2);
    Vector2Reference tiny(engine::Vector2(1e-6f, 0));
    tiny.Normalize();
    EXPECT_EQ(tiny.Value().x, 0.0f) << "too short to normalise gives zero";
    Vector2Reference v(engine::Vector2(3, 4));
    EXPECT_FLOAT_EQ(v.magnitude(), 5.0f);
    // The vector (3, 4) has length 5, so y becomes 4 / 5 = 0.8.
    EXPECT_FLOAT_EQ(v.normalized().y, 0.8f);
}

// A clone gets the object's name in brackets behind its own, so its saved value lies under another
// key and neither clone nor original touches the other's.
TEST_F(ReferenceTest, ClonesAreNamedAfterTheirObjectAndKeepTheirOwnKeys) {
    IntegerVariable health;
    health.name = "_Health";
    health.value = 3;
    health._defaultValue = 3;
    health.autoSave = true;
    health.autoLoad = true;
    // GetClone returns an owning pointer; `copy` below is only a typed view of the same object and
    // is valid as long as `clone` lives.
    auto clone = health.GetClone("Enemy");
    ASSERT_NE(clone, nullptr);
    auto* copy = dynamic_cast<IntegerVariable*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name, "_Health [Enemy]");
    EXPECT_EQ(copy->value, 3);
    EXPECT_TRUE(copy->autoSave && copy->autoLoad);
    copy->SetValue(1);
    EXPECT_EQ(PlayerPrefs::GetInt("_Health [Enemy]_intPrefs"), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("_Health_intPrefs"));
    EXPECT_EQ(health.value, 3);
    // The clone holds 1 and had saved 1. With the key removed, the 3 expected after the scene
    // change cannot have been loaded from the preferences; it has to come from the reset.
    PlayerPrefs::DeleteKey("_Health [Enemy]_intPrefs");
    Enter("a");
    EXPECT_EQ(copy->value, 3) << "clones take part in the scene-change reset";
}

TEST_F(ReferenceTest, ClonedTriggersStartWithoutSubscriptions) {
    SimpleTrigger onLand;
    onLand.name = "onLand";
    // Gives the original a subscription, so that the count of 0 on the clone shows that
    // subscriptions are not copied with the name.
    onLand.AddCallback(nullptr, Trigger::RaiseFunction(this, this, [] {}));
    auto clone = onLand.GetClone("Hero");
    auto* copy = dynamic_cast<SimpleTrigger*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name, "onLand [Hero]");
    EXPECT_EQ(copy->SubscriptionCount(), 0u);
}

}  // namespace
