// Corrupted animator controllers: every mutant of the demo controller is refused with an error
// naming the file, or loads into a controller whose indices are all in range and that an Animator
// can play, never a crash.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "support/engine_fixture.h"
#include "support/mutations.h"

namespace {

using namespace engine;

// Damages the demo controller in many ways and checks that the parser either refuses each mutant
// with an error that starts with the file name or returns a controller that holds together.
// Accepted ones are first checked index by index, then played on a single Animator for a few
// frames. A separate table covers numbers too large for their type.
class AnimatorControllerMutations : public testing_support::EngineTest {};

// Everything the Animator indexes with lies inside the controller.
void ExpectConsistent(const AnimatorController& c, const std::string& how) {
    // ASSERT macros return from the function they stand in, which is why this helper returns void.
    // The range checks come before the indexing further down, so a bad index is reported instead
    // of read.
    ASSERT_FALSE(c.states.empty()) << how;
    ASSERT_GE(c.defaultState, 0) << how;
    ASSERT_LT(c.defaultState, static_cast<int>(c.states.size())) << how;
    for (const AnimatorState& s : c.states) {
        ASSERT_GE(s.clip, 0) << how;
        ASSERT_LT(s.clip, static_cast<int>(c.clips.size())) << how;
        ASSERT_TRUE(c.clips[static_cast<size_t>(s.clip)]) << how;
    }
    for (const AnimatorTransition& t : c.transitions) {
        // ANY_STATE is the one value outside the range that a source may have. A destination has
        // to be a real state.
        ASSERT_TRUE(t.from == AnimatorTransition::ANY_STATE ||
                    (t.from >= 0 && t.from < static_cast<int>(c.states.size())))
            << how;
        ASSERT_GE(t.to, 0) << how;
        ASSERT_LT(t.to, static_cast<int>(c.states.size())) << how;
        for (const AnimatorCondition& k : t.conditions) {
            ASSERT_GE(k.parameter, 0) << how;
            ASSERT_LT(k.parameter, static_cast<int>(c.parameters.size())) << how;
        }
    }
}

TEST_F(AnimatorControllerMutations, EveryMutantIsRefusedWithTheFileOrPlays) {
    std::ifstream in(HUSHRUN_SOURCE_DIR "/content/animation/demo.json");
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string valid = ss.str();
    ASSERT_FALSE(valid.empty());
    const std::string file = "animation/mutant.json";

    GameObject* go = GameObject::Create("Guard");
    GameObject::Create("Body")->transform()->SetParent(go->transform(), false);
    auto* animator = go->AddComponent<Animator>();
    int accepted = 0;
    for (const auto& m : mutations::JsonMutants(valid, 4242)) {
        std::string error;
        auto controller = AnimatorController::Parse(m.text, file, error);
        if (!controller) {
            // rfind with position 0 matches only at the start, so this checks that the error
            // begins with the file name.
            EXPECT_EQ(error.rfind(file + ": ", 0), 0u) << m.how << ": " << error.substr(0, 200);
            continue;
        }
        ++accepted;
        ExpectConsistent(*controller, m.how);
        // Whatever loaded plays: its numbers reach clips, blends and the pose.
        animator->SetController(controller);
        // Every setter is called on every parameter whatever its kind, so calls that do not fit
        // the kind are exercised as well.
        for (const AnimatorParameter& p : controller->parameters) {
            animator->SetTrigger(p.name);
            animator->SetFloat(p.name, 1.0f);
            animator->SetBool(p.name, true);
        }
        for (int frame = 0; frame < 5; ++frame) Engine::Step(0.25);
    }
    // A parser that refused everything would pass the loop, so at least one mutant has to load.
    EXPECT_GT(accepted, 0) << "some mutants only change numbers the controller accepts";
}

TEST_F(AnimatorControllerMutations, NumbersBeyondTheirTypeAreRefusedWithTheirPointer) {
    struct Case {
        const char* json;
        const char* expected;
    };
    // 4294967296 is 2^32 and would wrap to 0 in a 32-bit int. 1e300 fits a double but not a float.
    // 1e999 overflows even a double, so the JSON parser itself stops, with a line and column
    // instead of a pointer. Column 27 counts the indent inside the raw string, so reindenting that
    // line changes the expected text.
    const Case cases[] = {
        {R"({"parameters": [{"name": "N", "type": "int", "default": 4294967296}],
             "clips": {"X": {"length": 1}}, "states": [{"name": "A", "clip": "X"}]})",
         "animation/broken.json: /parameters/0/default: expected an integer from -2147483648 to "
         "2147483647"},
        {R"({"clips": {"X": {"length": 1e300}}, "states": [{"name": "A", "clip": "X"}]})",
         "animation/broken.json: /clips/X/length: expected a number within the range of a float"},
        {R"({"clips": {"X": {"length": 1}}, "states": [{"name": "A", "clip": "X",
             "speed": 1e999}]})",
         "animation/broken.json: line 2, column 27: malformed JSON: number overflow parsing "
         "'1e999'"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(AnimatorController::Parse(c.json, "animation/broken.json", error), nullptr);
        EXPECT_EQ(error.rfind(c.expected, 0), 0u) << "got: " << error;
    }
}

}  // namespace
