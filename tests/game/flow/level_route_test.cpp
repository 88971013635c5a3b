// The autopilot's Run step over a jump: a point passed in the air ends the step there, unless the
// step asks for the landing; then the finger holds its line until the runner is down, so a lift
// or a pause after it never starts mid-jump. Played on level 16, whose jump pad throws the runner
// onto a terrace.
#include <gtest/gtest.h>

#include <cmath>

#include "game/flow/level_flow_scene_support.h"
#include "game/flow/level_route.h"

namespace {

using game::Character;
using game::LevelRoute;
using game::RouteStep;

class LevelRouteTest : public flow_test::LevelSceneTest {
protected:
    void TearDown() override {
        LevelRoute::autopilot = false;
        LevelSceneTest::TearDown();
    }
};

RouteStep Step(RouteStep::Action action, engine::Vector3 point = {}, float seconds = 0) {
    RouteStep s;
    s.action = action;
    s.point = point;
    s.seconds = seconds;
    return s;
}

struct AfterJumpCase {
    const char* what;
    bool land;
    RouteStep::Action next;
    bool endsInTheAir;
};

TEST_F(LevelRouteTest, ARunPointThatAsksForTheLandingEndsOnTheGroundNotMidJump) {
    const AfterJumpCase cases[] = {
        {"landing, a lift next", true, RouteStep::Action::Release, false},
        {"landing, a pause next", true, RouteStep::Action::Wait, false},
        {"landing, another run next", true, RouteStep::Action::Run, false},
        {"in the air, a lift next", false, RouteStep::Action::Release, true},
    };
    // On before each level loads, so leaving one lifts its finger as a restart would.
    LevelRoute::autopilot = true;
    for (const AfterJumpCase& c : cases) {
        SCOPED_TRACE(c.what);
        Enter("level16", 16, false);
        LevelRoute* route = flow_test::FindIncludingInactive<LevelRoute>();
        ASSERT_NE(route, nullptr);
        // Over the middle of the pad's arc (pad at z 7, terrace from z 14).
        route->steps = {Step(RouteStep::Action::Run, {0, 0, 10.5f}),
                        Step(c.next, {0, 0, 22}, 1.0f)};
        route->steps[0].land = c.land;
        bool passedInTheAir = false;
        for (int i = 0; i < 900 && route->CurrentStep() == 0; ++i) {
            engine::Engine::Step();
            Character* r = Runner();
            ASSERT_NE(r, nullptr);
            const engine::Vector3 p = r->transform()->position();
            if (r->CurrentState() == Character::MyState::Falling && std::abs(p.z - 10.5f) < 0.6f)
                passedInTheAir = true;
        }
        ASSERT_EQ(route->CurrentStep(), 1u) << "the point was never reached";
        EXPECT_TRUE(passedInTheAir) << "the runner did not fly over the point";
        Character* r = Runner();
        EXPECT_EQ(r->CurrentState() == Character::MyState::Falling, c.endsInTheAir);
        if (!c.endsInTheAir) {
            EXPECT_GT(r->transform()->position().y, 2.0f) << "it landed on the terrace";
            EXPECT_FALSE(r->dead);
        }
    }
}

}  // namespace
