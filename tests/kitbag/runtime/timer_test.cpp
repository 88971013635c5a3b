// Timers and cooldowns: firing frames under uneven steps and time scale 0, repeats dropping their
// overshoot, slot reuse, owners, and the cooldown's states.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "kitbag/runtime/cooldown.h"
#include "kitbag/runtime/singleton_timer.h"
#include "kitbag/utils/d_log.h"
#include "support/engine_fixture.h"

namespace {

using namespace kitbag;
using engine::Engine;
using engine::GameObject;
using Action = SingletonTimer::Action;

// Runs SingletonTimer and Cooldown through engine steps of known length and checks in which frame
// something happens. This component is the usual target: timers bound to its Fire method raise a
// counter, and FramesFired turns that counter into frame numbers. Timers are added through static
// calls but live in the slots of the one service that SetUp creates, so the service must exist
// before a timer is added. The tests also cover slot reuse, owners, log lines and callbacks that
// add timers.
class Owner : public engine::Behaviour {
    HUSHRUN_TYPE(Owner, engine::Behaviour)
public:
    void Fire() { ++fired; }
    int fired = 0;
};

// Holds the service and one owner, and brings both past their Start before a test begins to
// measure time.
class TimerTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::SceneManager::CreateScene("timers");
        service = GameObject::Create("timers")->AddComponent<SingletonTimer>();
        owner = GameObject::Create("owner")->AddComponent<Owner>();
        Engine::Step(0);  // Start runs; no time passes (frames are capped at 1/3 s)
    }
    // Steps with each length, returning the 1-based frames in which `fired` grew.
    std::vector<int> FramesFired(const std::vector<double>& steps) {
        std::vector<int> frames;
        for (size_t i = 0; i < steps.size(); ++i) {
            // Only growth is noted, so a frame appears once in the result even if several timers
            // fired in it.
            int before = owner->fired;
            Engine::Step(steps[i]);
            if (owner->fired > before) frames.push_back(static_cast<int>(i) + 1);
        }
        return frames;
    }
    SingletonTimer* service = nullptr;
    Owner* owner = nullptr;
};

TEST_F(TimerTest, FiresInTheFrameThatPassesItsDelay) {
    // One row sets up a single timer, and firedIn lists the frames, counted from 1, in which it
    // must fire.
    struct FireCase {
        const char* what;
        float delay;
        bool loop;
        float timeScale;
        std::vector<double> steps;
        std::vector<int> firedIn;
    };
    // In the uneven row 1.33 s have passed after five frames and 1.63 s after six, so the sixth is
    // the first past 1.5. The repeating row reaches 0.6 s in its second frame, drops the extra 0.1
    // and counts from zero again, which gives frames 2, 4 and 6. At time scale 0 nothing fires,
    // even with a delay of 0.
    const FireCase cases[] = {
        {"exactly reaching 1.5 is not enough",
         1.5f,
         false,
         1,
         {0.25, 0.25, 0.25, 0.25, 0.5, 0.25},
         {6}},
        {"uneven steps", 1.5f, false, 1, {0.1, 0.33, 0.3, 0.3, 0.3, 0.3}, {6}},
        {"delay 0 waits for a positive step", 0, false, 0, {0.1, 0.1}, {}},
        {"a repeat drops its overshoot", 0.5f, true, 1, {0.3, 0.3, 0.3, 0.3, 0.3, 0.3}, {2, 4, 6}},
        {"time scale 0 holds it", 0.1f, false, 0, {0.2, 0.2, 0.2}, {}},
    };
    for (const FireCase& c : cases) {
        SCOPED_TRACE(c.what);
        owner->fired = 0;
        engine::Time::timeScale = c.timeScale;
        SingletonTimer::AddTimer(c.delay, Action::Bind<&Owner::Fire>(owner), c.loop);
        EXPECT_EQ(FramesFired(c.steps), c.firedIn);
        // Looping and held timers are still running at the end of their row and would otherwise
        // raise the counter in the next one.
        SingletonTimer::FinishMyTimers(owner);
    }
    engine::Time::timeScale = 1;
    owner->fired = 0;
    SingletonTimer::AddTimer(0, Action::Bind<&Owner::Fire>(owner));
    EXPECT_EQ(FramesFired({0.01}), (std::vector<int>{1})) << "delay 0 at the first positive step";
}

TEST_F(TimerTest, UnscaledServiceRunsWhilePaused) {
    // Unscaled time keeps running at time scale 0: 0.2 s is too little for the 0.3 s delay, 0.4 s
    // is enough.
    service->unscaled = true;
    engine::Time::timeScale = 0;
    SingletonTimer::AddTimer(0.3f, Action::Bind<&Owner::Fire>(owner));
    EXPECT_EQ(FramesFired({0.2, 0.2}), (std::vector<int>{2}));
}

TEST_F(TimerTest, FinishedSlotsAreReusedAndTheOldTimerIsNoLongerFound) {
    auto first = SingletonTimer::AddTimer(0.1f, Action::Bind<&Owner::Fire>(owner));
    auto second = SingletonTimer::AddTimer(5, Action::Bind<&Owner::Fire>(owner));
    // Passes the first delay of 0.1 s but not the second of 5 s, so just one slot becomes free.
    Engine::Step(0.2);
    EXPECT_TRUE(first->finished);
    // The new timer takes the finished one's slot, so the list stays at two entries.
    auto third = SingletonTimer::AddTimer(1, Action::Bind<&Owner::Fire>(owner));
    ASSERT_EQ(service->timers.size(), 2u);
    EXPECT_EQ(service->timers[0], third);
    // The old handle can still be read, but the timer it names is no longer in the list.
    EXPECT_FALSE(SingletonTimer::FindTimer(first));
    EXPECT_TRUE(SingletonTimer::FindTimer(second));
}

TEST_F(TimerTest, OwnersComeFromTheArgumentOrTheBoundComponent) {
    Owner* other = GameObject::Create("other")->AddComponent<Owner>();
    auto byTarget = SingletonTimer::AddTimer(1, Action::Bind<&Owner::Fire>(owner));
    // The last argument names an owner, and it wins over the component the action is bound to.
    auto byArgument =
        SingletonTimer::AddTimer(1, Action::Bind<&Owner::Fire>(owner), false, 0, other);
    static const int plain = 0;
    // Bound to a plain address instead of a component, so there is no owner to find and the name
    // given to the action is used.
    auto unknown = SingletonTimer::AddTimer(1, Action(&plain, "Plain", [] {}));
    EXPECT_EQ(byTarget->owner, owner);
    EXPECT_EQ(byTarget->ownerName, "Owner");
    EXPECT_EQ(byArgument->owner, other);
    EXPECT_TRUE(unknown->owner.IsEmpty());
    EXPECT_EQ(unknown->ownerName, "Plain");

    // Finishes timers by owner, not by target: byTarget calls the same method on the same
    // component and keeps running.
    SingletonTimer::FinishMyTimers(other);
    EXPECT_TRUE(byArgument->finished);
    EXPECT_FALSE(byTarget->finished);
    engine::DestroyImmediate(other->gameObject());
    // The four steps make 1.2 s, past the delay of 1 s. Both byTarget and byArgument would raise
    // this counter, so a value of 1 shows that the finished one stayed quiet.
    FramesFired({0.3, 0.3, 0.3, 0.3});
    EXPECT_EQ(owner->fired, 1)
        << "a timer whose owner is gone still fires; a finished one does not";
}

TEST_F(TimerTest, LogLinesNameTheOwnerOrTheBoundObject) {
    Owner* other = GameObject::Create("other")->AddComponent<Owner>();
    static const int plain = 0;
    // The timer lines are written at this most detailed level, so it is switched on for the
    // capture only.
    DLog::SetDiagnostic(DLog::Level::UltraVerbose);
    testing::internal::CaptureStderr();
    SingletonTimer::AddTimer(0.1f, Action::Bind<&Owner::Fire>(owner));
    // The explicit owner puts its object's name in angle brackets, while the plain name still
    // comes from the bound component's type.
    SingletonTimer::AddTimer(0.1f, Action::Bind<&Owner::Fire>(owner), true, 0, other);
    SingletonTimer::AddTimer(5, Action(&plain, "Plain", [] {}));
    // Both 0.1 s timers fire, in the order they were added. The one-shot reports that it ended and
    // the repeating one that it looped; the 5 s timer writes nothing more.
    Engine::Step(0.2);
    const std::string written = testing::internal::GetCapturedStderr();
    DLog::SetDiagnostic(DLog::Level::None);
    EXPECT_EQ(written,
              "[DLog log UltraVerbose] TIMER (KB) Owner has added a timer!\n"
              "[DLog log UltraVerbose] TIMER (KB) <other> Owner has added a timer!\n"
              "[DLog log UltraVerbose] TIMER (KB) Unknown (Plain) has added a timer!\n"
              "[DLog log UltraVerbose] TIMER (KB) <owner> Timer of Owner has ended.\n"
              "[DLog log UltraVerbose] TIMER (KB) <other> Timer of Owner has looped.\n");
}

TEST_F(TimerTest, AFreeCallableIsInvokedButOneBoundToAGoneObjectIsNot) {
    int freeCalls = 0, boundCalls = 0;
    // Bound to null, the callable counts as free and runs without any object to check. Both timers
    // repeat with delay 0, so each would fire in every step that lets time pass.
    auto free = SingletonTimer::AddTimer(
        0, Action(static_cast<const void*>(nullptr), "", [&] { ++freeCalls; }), true);
    auto* doomed = GameObject::Create("doomed")->AddComponent<Owner>();
    auto bound = SingletonTimer::AddTimer(0, Action(doomed, [&] { ++boundCalls; }), true);
    Engine::Step(0.1);
    EXPECT_EQ(freeCalls, 1);
    EXPECT_EQ(boundCalls, 1);
    // The bound callable's target is gone now, so its count must stand still while the free one
    // goes on.
    engine::DestroyImmediate(doomed->gameObject());
    Engine::Step(0.1);
    EXPECT_EQ(freeCalls, 2);
    EXPECT_EQ(boundCalls, 1);
}

TEST_F(TimerTest, ACallbackAddingATimerSeesItAdvancedInTheSamePass) {
    // Captured by reference through both lambdas, so it has to outlive the two steps below.
    int late = 0;
    auto add = [&] { SingletonTimer::AddTimer(0, Action(owner, [&] { ++late; })); };
    // This timer sits in slot 0 and has already finished when its callback adds another one, so
    // the new timer can take that same slot. The pass has moved beyond it, and the new timer waits
    // for the next step.
    SingletonTimer::AddTimer(0, Action(owner, add));
    SingletonTimer::AddTimer(5, Action::Bind<&Owner::Fire>(owner));
    Engine::Step(0.1);
    EXPECT_EQ(late, 0) << "it took the freed slot 0, behind the current index";
    Engine::Step(0.1);
    EXPECT_EQ(late, 1);
}

TEST_F(TimerTest, CooldownStates) {
    // A cooldown is ready from the start unless told otherwise.
    Cooldown reload(1.0f, owner);
    EXPECT_TRUE(reload.Ready());
    EXPECT_EQ(reload.GetReadiness(), 1.0f);
    reload.Set();
    EXPECT_FALSE(reload.Ready());
    EXPECT_EQ(reload.GetReadiness(), 0.0f);
    EXPECT_TRUE(reload.IsSet());
    FramesFired({0.25, 0.25});
    // Readiness is the share of the time that has passed: 0.5 s of 1 s.
    EXPECT_FLOAT_EQ(reload.GetReadiness(), 0.5f);

    // Stopping holds the progress at 0.5 through the next half second, and a stopped cooldown
    // doesn't count as set.
    reload.Stop();
    FramesFired({0.25, 0.25});
    EXPECT_FLOAT_EQ(reload.GetReadiness(), 0.5f);
    EXPECT_FALSE(reload.IsSet());
    reload.Unstop();

    reload.Set();  // restarts from zero
    // These 0.75 s are not enough from zero. Had Set carried on from the earlier 0.5, the cooldown
    // would be ready by now.
    FramesFired({0.25, 0.25, 0.25});
    EXPECT_FALSE(reload.Ready());
    Engine::Step(0.3);
    EXPECT_TRUE(reload.Ready());
    EXPECT_EQ(reload.GetReadiness(), 1.0f);

    reload.Set();
    // Cancelling is not the same as finishing: 1.2 s later the cooldown is still not ready, and it
    // isn't set either, so it takes a new Set to start it again.
    reload.Cancel();
    FramesFired({0.3, 0.3, 0.3, 0.3});
    EXPECT_FALSE(reload.Ready());
    EXPECT_FALSE(reload.IsSet());

    // The last argument starts the cooldown cooling instead of ready, and it runs without an
    // owner.
    Cooldown startsCooling(0.2f, nullptr, false);
    EXPECT_FALSE(startsCooling.Ready());
    Engine::Step(0.3);
    EXPECT_TRUE(startsCooling.Ready());
}

}  // namespace
