// VariableChanger: steps up and down between its bounds, with and without cycling, each change
// and each wrap an assignment of its own.
#include "kitbag/variables/variable_changer.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "kitbag/variables/integer_variable.h"
#include "support/engine_fixture.h"

namespace {

using kitbag::VariableChanger;

// Drives a VariableChanger against a plain IntegerVariable and watches it from two sides: one test
// compares the value left after each step, the other the list a change listener gathers, which
// also shows values held only for a moment. SetUp points the changer at the variable; each test
// sets the bounds before its first step.
class VariableChangerTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::SceneManager::CreateScene("changer");
        changer = engine::GameObject::Create("picker")->AddComponent<VariableChanger>();
        changer->variable.useMode = kitbag::VariableReference::UseMode::useVariable;
        changer->variable.variable = &picked;
        picked.onChange.AddListener([this] { heard.push_back(picked.value); });
    }
    kitbag::IntegerVariable picked;
    VariableChanger* changer = nullptr;
    std::vector<int> heard;
};

TEST_F(VariableChangerTest, StepsBetweenTheBounds) {
    // With cycling, max is out of reach going up but not going down: between 0 and 3, a step up
    // from 2 wraps to 0, while a step down from 0 wraps to 3. Without cycling the counter can rest
    // on both bounds.
    const struct Case {
        const char* name;
        bool cycled, increase;
        std::vector<int> values;
    } cases[] = {
        {"cycling up", true, true, {0, 1, 2, 0, 1}},
        {"cycling down", true, false, {0, 3, 2, 1, 0}},
        {"stopping up", false, true, {0, 1, 2, 3, 3}},
        {"stopping down", false, false, {2, 1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        changer->cycled = c.cycled;
        changer->min = 0;
        changer->max = 3;
        picked.value = c.values.front();
        std::vector<int> seen{picked.value};
        for (size_t k = 1; k < c.values.size(); ++k) {
            c.increase ? changer->Increase() : changer->Decrease();
            seen.push_back(picked.Value());
        }
        EXPECT_EQ(seen, c.values);
    }
}

TEST_F(VariableChangerTest, AWrapIsASecondAssignment) {
    changer->cycled = true;
    changer->min = 1;
    changer->max = 3;
    // Written to the field directly, which notifies nobody, so the starting 2 is missing from
    // heard.
    picked.value = 2;
    changer->Increase();
    EXPECT_EQ(heard, (std::vector<int>{3, 1}));
    heard.clear();
    changer->Decrease();
    EXPECT_EQ(heard, (std::vector<int>{0, 3}));
    heard.clear();
    EXPECT_TRUE(engine::InvokeMethod(*changer, "Decrease"));
    EXPECT_EQ(heard, std::vector<int>{2});
}

}  // namespace
