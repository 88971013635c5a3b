// The frame loop: fixed-step counts for uneven frame steps, time scale, the delta-time cap, and
// what deltaTime reads inside fixed updates.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "support/engine_fixture.h"

namespace {

using namespace engine;

// Feeds chosen frame lengths to Engine::Step and checks the clock values and the number of fixed
// updates that result. StepCounter is the observer: it counts its FixedUpdate calls and keeps the
// deltaTime it read in each. The tests set the time scale before stepping, since scaled time is
// what fills the fixed-step accumulator.
class StepCounter : public Behaviour {
    HUSHRUN_TYPE(StepCounter, Behaviour)
public:
    int fixedSteps = 0;
    std::vector<float> fixedDeltas;
    void FixedUpdate() override {
        ++fixedSteps;
        fixedDeltas.push_back(Time::deltaTime);
    }
};

using FrameTest = testing_support::EngineTest;

TEST_F(FrameTest, FixedStepsFollowTheAccumulatedScaledTime) {
    struct Case {
        std::vector<double> frames;
        float timeScale;
        // Running totals, not steps per frame: {1, 2, 4} means the third frame ran two.
        std::vector<int> stepsAfterEachFrame;
    };
    const Case cases[] = {
        {{0.02, 0.02, 0.02}, 1.0f, {1, 2, 3}},
        {{0.03, 0.01, 0.05}, 1.0f, {1, 2, 4}},  // 0.03 -> 1 (0.01 left), 0.02 -> 2, 0.07 -> 4
        {{0.005, 0.005, 0.005, 0.005}, 1.0f, {0, 0, 0, 1}},
        {{0.1, 0.1}, 0.5f, {2, 5}},  // 0.05 -> 2 (0.01 left), 0.06 -> 5
        {{0.1, 0.1}, 0.0f, {0, 0}},  // paused: no fixed steps
        {{1.0}, 1.0f, {16}},         // a stall is cut to 1/3 s: 16 steps, not 50
    };
    for (const Case& c : cases) {
        // The reset comes before the counter and time scale are set up, so time left over from the
        // previous case cannot add a step to this one.
        Engine::Reset();
        auto* counter = GameObject::Create("c")->AddComponent<StepCounter>();
        Time::timeScale = c.timeScale;
        std::vector<int> seen;
        for (double dt : c.frames) {
            Engine::Step(dt);
            seen.push_back(counter->fixedSteps);
        }
        EXPECT_EQ(seen, c.stepsAfterEachFrame) << "first frame " << c.frames[0];
    }
}

TEST_F(FrameTest, TimeAdvancesScaledAndUnscaled) {
    Time::timeScale = 0.5f;
    Engine::Step(0.1);
    Engine::Step(0.1);
    // Two frames of 0.1 at half speed add 0.05 each, giving 0.1 scaled against 0.2 unscaled.
    EXPECT_FLOAT_EQ(Time::time, 0.1f);
    EXPECT_FLOAT_EQ(Time::unscaledTime, 0.2f);
    EXPECT_FLOAT_EQ(Time::deltaTime, 0.05f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime, 0.1f);
    EXPECT_EQ(Time::frameCount, 2);
    Engine::Step(2.0);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime, 1.0f / 3.0f) << "capped at maximumDeltaTime";
    // Real time sums the uncut frames: 0.1 + 0.1 + 2.0 = 2.2.
    EXPECT_FLOAT_EQ(Time::realtimeSinceStartup, 2.2f) << "real time is not capped";
}

TEST_F(FrameTest, DeltaTimeReadsTheFixedStepInsideFixedUpdate) {
    auto* counter = GameObject::Create("c")->AddComponent<StepCounter>();
    Engine::Step(0.05);
    // 0.05 holds two steps of 0.02, with 0.01 left over.
    ASSERT_EQ(counter->fixedSteps, 2);
    for (float d : counter->fixedDeltas) EXPECT_FLOAT_EQ(d, 0.02f);
    EXPECT_FLOAT_EQ(Time::deltaTime, 0.05f) << "restored after the fixed steps";
}

}  // namespace
