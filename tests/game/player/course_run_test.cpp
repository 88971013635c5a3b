// The test course played headless by its driver: the runner goes through run, edge jump,
// landing, climb and climb-over, cover and slide, the three obstacles and the jump pad in that
// order, and ends standing past the finish.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/content.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "game/player/character.h"
#include "game/player/course_driver.h"
#include "game/player/player_controls2.h"
#include "game/player/course_states.h"
#include "game/support/content_scene_fixture.h"
#include "kitbag/utils/d_log.h"

namespace {

using game::Character;
using State = Character::MyState;

class CourseRunTest : public game_test::ContentSceneTest {};

const char* Name(State s) {
    switch (s) {
        case State::Grounded:
            return "Grounded";
        case State::Falling:
            return "Falling";
        case State::WallRun:
            return "WallRun";
        case State::Climbing:
            return "Climbing";
        case State::Hiding:
            return "Hiding";
    }
    return "?";
}

TEST_F(CourseRunTest, TheDriverPlaysEveryPieceInOrderAndStopsPastTheFinish) {
    ASSERT_NO_FATAL_FAILURE(LoadContentScene("scenes/course.json"));
    Character* c = runner;
    auto* driver = engine::FindObjectOfType<game::CourseDriver>();
    auto* controls = engine::FindObjectOfType<game::PlayerControls2>();
    ASSERT_TRUE(driver && controls);
    // The shipped course is played by touch; here the driver takes the controls' place.
    controls->SetEnabled(false);
    driver->SetEnabled(true);

    // The state changes, each with where it happened.
    std::vector<State> states{c->CurrentState()};
    std::string trace;
    for (int frame = 0; frame < 60 * 30; ++frame) {
        engine::Engine::Step();
        if (c->CurrentState() != states.back()) {
            states.push_back(c->CurrentState());
            trace += "frame " + std::to_string(frame + 1) + ": ";
            const engine::Vector3 p = c->transform()->position();
            trace += std::string(Name(c->CurrentState())) + " at (" + std::to_string(p.x) + ", " +
                     std::to_string(p.y) + ", " + std::to_string(p.z) + ")\n";
        }
    }
    const engine::Vector3 end = c->transform()->position();
    EXPECT_GT(end.z, driver->finishZ) << trace;
    EXPECT_TRUE(c->enabled()) << trace;
    EXPECT_EQ(c->CurrentState(), State::Grounded) << trace;
    EXPECT_EQ(states, course_test::CourseStates()) << trace;
}

}  // namespace
