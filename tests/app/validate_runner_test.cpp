// hushrun --validate over runner content that loads but cannot work: an animator without a
// parameter the character sets (or with it of another kind), a character without an animator,
// and obstacles and jump pads with empty trick lists.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/validate.h"
#include "engine/core/content.h"
#include "engine/core/layers.h"
#include "support/engine_fixture.h"

namespace {

class ValidateRunnerTest : public testing_support::EngineTest {
protected:
    void TearDown() override {
        engine::Content::SetRoot(app::DefaultContentDir());
        engine::LayerMask::ResetLayerNames();
        EngineTest::TearDown();
    }
};

TEST_F(ValidateRunnerTest, NamesThePrefabAndTheParameterAndEveryEmptyTrickList) {
    auto errors = app::ValidateContent(HUSHRUN_TEST_DATA "/runner_content");
    std::vector<std::string> lines;
    for (auto& e : errors) lines.push_back(e.ToString());
    const std::string thin =
        "prefabs/runner.json: Character on 'Thin Runner': the animator controller "
        "animation/thin.json ";
    const std::vector<std::string> expected = {
        thin + "lacks the parameter \"Jump Style\" (int) that the character sets",
        thin + "has the parameter \"Flying\" as a trigger, but the character sets it as a bool",
        "prefabs/vault.json: TypicalObstacle on 'Bare Vault' has an empty trick list (trickAnims "
        "needs at least one trick)",
        "scenes/course.json: JumpPad on 'Bare Pad' has an empty trick list (trickAnim needs at "
        "least one trick)",
        "scenes/course.json: Character on 'Lost Runner' has no animator",
    };
    for (const std::string& e : expected)
        EXPECT_NE(std::find(lines.begin(), lines.end(), e), lines.end()) << "missing: " << e;
    EXPECT_EQ(lines.size(), expected.size()) << testing::PrintToString(lines);
}

TEST_F(ValidateRunnerTest, TheGamesOwnRunnerContentIsSound) {
    auto errors = app::ValidateContent(app::DefaultContentDir());
    EXPECT_EQ(engine::JoinErrors(errors), "");
}

}  // namespace
