// Routines: waits measured on scaled and unscaled time, and when routines stop.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/internal/lifecycle.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "support/engine_fixture.h"

namespace {

using namespace engine;

// Routines write the frame numbers at which they run into a host behaviour, and the tests step the
// engine a known number of frames and compare. A guard object inside the endless routine counts
// how often a routine's locals are destroyed, which shows when stopping or destroying frees it.
// The last test adds a host that starts its own routines, from a scene load or from simulated
// input, to check which frame a wait is counted from.
class Host : public Behaviour {
    HUSHRUN_TYPE(Host, Behaviour)
public:
    std::vector<int> resumedAt;  // frame numbers
    int destroyedLocals = 0;
};

// Kept outside the host because a test still has to read the count after the host has been
// destroyed.
int freedFrames = 0;  // routine frames whose locals were destroyed

// Lives as a local in a routine, so its destructor runs when the routine's frame is freed, even if
// the routine never finishes. It writes to the host, which must therefore still exist at that
// moment.
struct CountsDestruction {
    Host* host;
    ~CountsDestruction() {
        ++host->destroyedLocals;
        ++freedFrames;
    }
};

// Records twice: once before the wait, showing that the start runs at once, and once after it.
Coroutine WaitSeconds(Host* h, float s) {
    h->resumedAt.push_back(Time::frameCount);
    co_await WaitForSeconds(s);
    h->resumedAt.push_back(Time::frameCount);
}

Coroutine WaitRealtime(Host* h, float s) {
    co_await WaitForSecondsRealtime(s);
    h->resumedAt.push_back(Time::frameCount);
}

Coroutine EveryFrame(Host* h) {
    CountsDestruction guard{h};
    for (;;) {
        co_await NextFrame{};
        h->resumedAt.push_back(Time::frameCount);
    }
}

Coroutine Child(Host* h) {
    co_await NextFrame{};
    co_await NextFrame{};
    // Stored as a negative number so that the child's entry can be told from the parent's when
    // both fall in the same frame.
    h->resumedAt.push_back(-Time::frameCount);
}

Coroutine Parent(Host* h) {
    co_await Child(h);
    h->resumedAt.push_back(Time::frameCount);
}

class CoroutineTest : public testing_support::EngineTest {
protected:
    Host* host = nullptr;
    void SetUp() override {
        EngineTest::SetUp();
        host = GameObject::Create("host")->AddComponent<Host>();
    }
};

// Frame of resumption of WaitForSeconds(0.5) at 60 frames a second, by time scale.
TEST_F(CoroutineTest, WaitForSecondsCountsScaledTime) {
    struct Case {
        float scale;
        int expectedFrame;  // 0: never within the run
    };
    // The wait starts in frame 1. Half a second at 60 frames a second is 30 frames, so it ends in
    // frame 31; at half speed it takes 60 frames and ends in 61; at scale 0 scaled time stands
    // still and it does not end.
    for (Case c : {Case{1.0f, 31}, Case{0.5f, 61}, Case{0.0f, 0}}) {
        Engine::Reset();
        // The reset does away with the host made in SetUp, so each case needs a new one.
        host = GameObject::Create("host")->AddComponent<Host>();
        Time::timeScale = c.scale;
        Engine::Step(1.0 / 60);  // frame 1
        host->StartCoroutine(WaitSeconds(host, 0.5f));
        ASSERT_EQ(host->resumedAt.size(), 1u) << "runs at once up to its first wait";
        Engine::Run(100);
        if (c.expectedFrame == 0) {
            EXPECT_EQ(host->resumedAt.size(), 1u) << "scale " << c.scale;
        } else {
            ASSERT_EQ(host->resumedAt.size(), 2u) << "scale " << c.scale;
            EXPECT_EQ(host->resumedAt[1], c.expectedFrame) << "scale " << c.scale;
        }
    }
}

TEST_F(CoroutineTest, RealtimeWaitIgnoresTimeScale) {
    // With scaled time stopped, only a wait on real time can end: 30 frames after frame 1, in
    // frame 31.
    Time::timeScale = 0;
    Engine::Step(1.0 / 60);
    host->StartCoroutine(WaitRealtime(host, 0.5f));
    Engine::Run(40);
    ASSERT_EQ(host->resumedAt.size(), 1u);
    EXPECT_EQ(host->resumedAt[0], 31);
}

TEST_F(CoroutineTest, WaitUntilChecksFromTheNextFrame) {
    bool flag = true;
    // The lambda captures nothing and takes its pointers as parameters. Parameters are copied into
    // the coroutine's frame, whereas captures stay in the lambda object and would dangle if it
    // went away before the routine resumed.
    auto routine = [](Host* h, bool* f) -> Coroutine {
        co_await WaitUntil([f] { return *f; });
        h->resumedAt.push_back(Time::frameCount);
    };
    Engine::Step();
    host->StartCoroutine(routine(host, &flag));
    // The condition is already true, yet the routine still waits: it starts in frame 1 and goes on
    // in frame 2.
    EXPECT_TRUE(host->resumedAt.empty());
    Engine::Step();
    EXPECT_EQ(host->resumedAt, std::vector<int>{2});
}

TEST_F(CoroutineTest, NextFrameAndNestedRoutines) {
    Engine::Step();
    host->StartCoroutine(Parent(host));
    Engine::Run(3);
    // The child resumes in frames 2 and 3, finishing in 3; the parent goes on in that same pass.
    EXPECT_EQ(host->resumedAt, (std::vector<int>{-3, 3}));
}

TEST_F(CoroutineTest, DisablingDoesNotStopRoutinesButDeactivatingDoes) {
    Engine::Step();
    host->StartCoroutine(EveryFrame(host));
    Engine::Run(2);
    EXPECT_EQ(host->resumedAt.size(), 2u);
    host->SetEnabled(false);
    Engine::Run(2);
    EXPECT_EQ(host->resumedAt.size(), 4u) << "a disabled behaviour's routines go on";
    // Enabled again first, so that deactivating the object is the one thing that can stop the
    // routine.
    host->SetEnabled(true);
    host->gameObject()->SetActive(false);
    EXPECT_EQ(host->destroyedLocals, 1) << "the routine's frame is freed when stopped";
    host->gameObject()->SetActive(true);
    Engine::Run(2);
    EXPECT_EQ(host->resumedAt.size(), 4u) << "reactivation does not restart them";
}

TEST_F(CoroutineTest, StopCoroutineAndDestruction) {
    Engine::Step();
    CoroutineHandle a = host->StartCoroutine(EveryFrame(host));
    host->StartCoroutine(EveryFrame(host));
    host->StopCoroutine(a);
    Engine::Step();
    // The stopped routine was still at its first wait and recorded nothing, so the single entry
    // comes from the other one.
    EXPECT_EQ(host->resumedAt.size(), 1u);
    EXPECT_EQ(Lifecycle::RunningRoutineCount(), 1u);
    Ref<Host> ref(host);
    // Stopping the first routine has already raised this count, as may earlier tests, so it starts
    // from zero before the destruction.
    freedFrames = 0;
    DestroyImmediate(host->gameObject());
    EXPECT_FALSE(Exists(ref));
    EXPECT_EQ(freedFrames, 1) << "the owner's running routine is freed with it";
    EXPECT_EQ(Lifecycle::RunningRoutineCount(), 0u);
    // Further frames after the destruction would resume a leftover routine that points at the
    // destroyed host.
    Engine::Run(3);
}

TEST_F(CoroutineTest, RoutinesCannotStartOnInactiveObjects) {
    host->gameObject()->SetActive(false);
    CoroutineHandle h = host->StartCoroutine(EveryFrame(host));
    EXPECT_FALSE(h);
    // A count of 1 means the routine had already run as far as creating its guard, and that the
    // refused start freed it.
    EXPECT_EQ(host->destroyedLocals, 1);
}

// Starts both kinds of wait on itself when it wakes (in a scene load) or when told to.
class Starter : public Host {
    HUSHRUN_TYPE(Starter, Host)
public:
    std::vector<int> nextFrameAt;
    bool startOnAwake = false;
    // The scene factory sets startOnAwake after AddComponent returns, so the load case relies on
    // Awake running later than that.
    void Awake() override {
        if (startOnAwake) StartBoth();
    }
    void StartBoth() {
        StartCoroutine(WaitSeconds(this, 0.5f));
        StartCoroutine(OneFrame(this));
    }
    static Coroutine OneFrame(Starter* s) {
        co_await NextFrame{};
        s->nextFrameAt.push_back(Time::frameCount);
    }
};

// Stands in for the UI: starts the routines while the frame's input is read.
class ClickSource : public Subsystem {
public:
    // Registration follows the object's lifetime: as a local of the test loop it is added after
    // the engine reset and removed at the end of each pass.
    ClickSource() { Engine::AddSubsystem(this, 0); }
    ~ClickSource() override { Engine::RemoveSubsystem(this); }
    Starter* target = nullptr;
    void ReadInput() override {
        if (target) target->StartBoth();
        // Cleared so that the click happens in one frame only.
        target = nullptr;
    }
};

TEST_F(CoroutineTest, RoutinesStartedByASceneLoadOrAClickCountFromTheirOwnFrame) {
    for (bool fromLoad : {true, false}) {
        SCOPED_TRACE(fromLoad ? "scene load" : "click");
        Engine::Reset();
        ClickSource clicks;
        SceneManager::RegisterSceneFactory("scenes/wake.json", [](Scene scene) {
            GameObject::Create("starter", scene)->AddComponent<Starter>()->startOnAwake = true;
        });
        Engine::Run(3);
        Starter* starter = nullptr;
        if (fromLoad) {
            ASSERT_TRUE(SceneManager::LoadScene("scenes/wake.json"));
        } else {
            starter = GameObject::Create("starter")->AddComponent<Starter>();
            clicks.target = starter;
        }
        Engine::Step(1.0 / 60);  // frame 4: the routines start in it
        // The scene is loaded during the step, not by the LoadScene call, so the starter can be
        // looked up only now.
        if (fromLoad) starter = FindObjectOfType<Starter>();
        ASSERT_NE(starter, nullptr);
        ASSERT_EQ(starter->resumedAt, (std::vector<int>{4}));
        EXPECT_TRUE(starter->nextFrameAt.empty()) << "a next-frame wait ends in the next frame";
        Engine::Run(40);
        EXPECT_EQ(starter->nextFrameAt, (std::vector<int>{5}));
        // Frame 4 plus 30 frames is 34. A wait that also counted the time of frame 4 itself would
        // end one frame early, in 33.
        EXPECT_EQ(starter->resumedAt, (std::vector<int>{4, 34})) << "half a second later";
    }
}

}  // namespace
