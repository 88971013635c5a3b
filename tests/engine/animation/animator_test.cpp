// The animator on the demo controller: triggers, transition timing and clip info while blending,
// events once per pass, root-motion turns, poses, and strict loading errors.
#include "engine/animation/animator.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/content.h"
#include "engine/core/game_object.h"
#include "engine/core/mathf.h"
#include "engine/core/time.h"
#include "support/engine_fixture.h"

namespace {

using namespace engine;

// Receives the demo clips' events.
class EventSink : public Behaviour {
    HUSHRUN_TYPE(EventSink, Behaviour)
public:
    std::vector<int> steps;
    std::vector<std::string> turns;
    void Footstep(int foot) { steps.push_back(foot); }
    void TurnDone(const std::string& side) { turns.push_back(side); }
};

// A second receiver on the same object: events reach every component that has the method.
class OtherSink : public Behaviour {
    HUSHRUN_TYPE(OtherSink, Behaviour)
public:
    int steps = 0;
    void Footstep() { ++steps; }
};

const bool methodsDeclared = [] {
    AddMethod<EventSink>("Footstep", &EventSink::Footstep);
    AddMethod<EventSink>("TurnDone", &EventSink::TurnDone);
    AddMethod<OtherSink>("Footstep", &OtherSink::Footstep);
    return true;
}();

class AnimatorTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        go = GameObject::Create("Guard");
        body = GameObject::Create("Body")->transform();
        body->SetParent(go->transform(), false);
        Transform* head = GameObject::Create("Head")->transform();
        head->SetParent(body, false);
        sink = go->AddComponent<EventSink>();
        animator = go->AddComponent<Animator>();
        std::string error;
        auto controller = AnimatorController::Load("animation/demo.json", error);
        ASSERT_TRUE(controller) << error;
        animator->SetController(controller);
    }
    // Steps of 1/8 s are exact in binary, so frame counts in the tests are exact too.
    void Frames(int n, double step = 0.125) {
        for (int i = 0; i < n; ++i) Engine::Step(step);
    }
    std::string Current() const {
        return std::string(animator->GetCurrentAnimatorStateInfo(0).name);
    }
    GameObject* go = nullptr;
    Transform* body = nullptr;
    EventSink* sink = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, ATriggerStaysSetUntilATransitionConsumesIt) {
    animator->Play("Turn");
    animator->SetTrigger("Turn");  // Turn has no transition that tests it
    Frames(4);
    EXPECT_TRUE(animator->GetTrigger("Turn"));
    EXPECT_EQ(Current(), "Turn");
    Frames(6);  // Turn reaches its exit time, blends back to Idle, where the trigger fires
    EXPECT_FALSE(animator->GetTrigger("Turn"));
    EXPECT_TRUE(animator->IsInTransition(0));
    EXPECT_EQ(animator->GetNextAnimatorStateInfo(0).name, "Turn");
    animator->ResetTrigger("Turn");
    EXPECT_FALSE(animator->GetTrigger("Turn"));
}

TEST_F(AnimatorTest, TransitionsBlendForTheirDurationAndWaitForExitTime) {
    Frames(1);
    EXPECT_TRUE(animator->GetNextAnimatorClipInfo(0).empty());
    animator->SetTrigger("Turn");
    Frames(1);  // Idle -> Turn starts blending (0.25 s)
    ASSERT_EQ(animator->GetNextAnimatorClipInfo(0).size(), 1u);
    EXPECT_EQ(animator->GetNextAnimatorClipInfo(0)[0].clip->name, "Turn");
    EXPECT_FLOAT_EQ(animator->GetNextAnimatorClipInfo(0)[0].weight, 0.0f);
    Frames(1);
    auto current = animator->GetCurrentAnimatorClipInfo(0);
    auto next = animator->GetNextAnimatorClipInfo(0);
    ASSERT_EQ(current.size(), 1u);
    ASSERT_EQ(next.size(), 1u);
    EXPECT_EQ(current[0].clip->name, "Idle");
    EXPECT_FLOAT_EQ(current[0].weight, 0.5f);
    EXPECT_FLOAT_EQ(next[0].weight, 0.5f);
    Frames(1);  // 0.25 s: the blend is over
    EXPECT_TRUE(animator->GetNextAnimatorClipInfo(0).empty());
    EXPECT_EQ(Current(), "Turn");
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorClipInfo(0)[0].weight, 1.0f);
    // Turn has played 0.25 s; its exit time (normalised 1) comes 0.75 s later.
    Frames(5);
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.875f);
    Frames(1);
    EXPECT_TRUE(animator->IsInTransition(0));
    EXPECT_EQ(animator->GetNextAnimatorStateInfo(0).name, "Idle");
    Frames(2);
    EXPECT_EQ(Current(), "Idle");
}

TEST_F(AnimatorTest, AnyStateTransitionsFollowParametersAndDoNotRestartThemselves) {
    animator->SetFloat("Speed", 1.0f);
    Frames(1);
    EXPECT_EQ(animator->GetNextAnimatorStateInfo(0).name, "Walk");
    Frames(4);
    EXPECT_EQ(Current(), "Walk");
    const float walked = animator->GetCurrentAnimatorStateInfo(0).normalizedTime;
    Frames(2);
    EXPECT_GT(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, walked);
    EXPECT_FALSE(animator->IsInTransition(0));
    animator->SetFloat("Speed", 0.0f);
    Frames(1);
    EXPECT_EQ(animator->GetNextAnimatorStateInfo(0).name, "Idle");
}

struct EventCase {
    float speed;
    double step;
    int frames;
    size_t footsteps;
};

TEST_F(AnimatorTest, EventsFireOncePerPassOfTheirTime) {
    // Idle loops every second with a footstep at 0.5 s.
    const EventCase cases[] = {
        {1.0f, 1.0 / 60.0, 600, 10},  // ten seconds: ten loops
        {2.0f, 1.0 / 60.0, 600, 20},  // twice the speed: twice the loops
        {2.0f, 1.0 / 3.0, 30, 20},    // long frames cross several event times in one step
        {0.5f, 0.125, 16, 1},         // half speed, one second of clip in two
    };
    for (const EventCase& c : cases) {
        SCOPED_TRACE(c.speed);
        animator->Play("Idle");
        animator->speed = c.speed;
        sink->steps.clear();
        Frames(c.frames, c.step);
        EXPECT_EQ(sink->steps.size(), c.footsteps);
    }
}

TEST_F(AnimatorTest, EventsReachEveryComponentThatHasTheMethod) {
    auto* other = go->AddComponent<OtherSink>();
    Frames(4);  // playback stands on the event's time, 0.5 s, and has not passed it yet
    EXPECT_TRUE(sink->steps.empty());
    EXPECT_EQ(other->steps, 0);
    Frames(1);
    EXPECT_EQ(sink->steps, std::vector<int>{1});
    EXPECT_EQ(other->steps, 1);
}

TEST_F(AnimatorTest, ANonLoopingClipFiresItsEndEventOnce) {
    animator->Play("Turn");
    Frames(24);
    EXPECT_EQ(sink->turns, std::vector<std::string>{"right"});
}

TEST_F(AnimatorTest, RootMotionTurnsExactlyTheClipsAngleAtAnySpeed) {
    for (float speed : {0.5f, 1.0f, 2.0f}) {
        SCOPED_TRACE(speed);
        go->transform()->SetRotation(Quaternion::Euler(0, 30, 0));
        go->transform()->SetPosition(Vector3::zero);
        animator->applyRootMotion = true;
        animator->speed = speed;
        animator->Play("Turn");
        for (int i = 0; i < 300; ++i) Engine::Step(1.0 / 60.0);
        EXPECT_LT(Quaternion::Angle(go->transform()->rotation(), Quaternion::Euler(0, 120, 0)),
                  0.01f);
    }
}

TEST_F(AnimatorTest, RootMotionGoesToTheHandlerOrNowhereWhenOff) {
    animator->Play("Turn");
    Frames(10);
    EXPECT_EQ(go->transform()->rotation(), Quaternion::identity);
    float handed = 0;
    animator->applyRootMotion = true;
    animator->rootMotionHandler = [&](const Vector3&, const Quaternion& turn) {
        float angle;
        Vector3 axis;
        turn.ToAngleAxis(angle, axis);
        handed += angle * Mathf::Sign(axis.y);
    };
    animator->Play("Turn");
    Frames(10);
    EXPECT_NEAR(handed, 90.0f, 0.01f);
    EXPECT_EQ(go->transform()->rotation(), Quaternion::identity);
}

TEST_F(AnimatorTest, WalkDisplacementFollowsTheObjectsFacing) {
    go->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    animator->applyRootMotion = true;
    animator->SetFloat("Speed", 1.0f);  // else Walk blends back to Idle
    animator->Play("Walk");
    // The walk state plays at 1.5: 0.8 s of clip every 0.5333 s. Two clip lengths: 2.4 units.
    for (int i = 0; i < 64; ++i) Engine::Step(1.0 / 60.0);
    EXPECT_NEAR(go->transform()->position().x, 2.4f, 1e-3f);
    EXPECT_NEAR(go->transform()->position().z, 0.0f, 1e-4f);
}

TEST_F(AnimatorTest, PosesFollowTheCurvesAndCrossFade) {
    Frames(4);  // Idle at 0.5 s: the bob's top
    EXPECT_NEAR(body->localPosition().y, 0.1f, 1e-6f);
    EXPECT_NEAR(body->localEulerAngles().z, 0.0f, 1e-4f);
    animator->SetTrigger("Turn");
    Frames(2);                        // half way through the blend: Idle at 0.75 s, Turn at 0.125 s
    const float idleY = 0.1f * 0.5f;  // flat-tangent Hermite half way down: s = 0.5
    EXPECT_NEAR(body->localPosition().y, 0.5f * idleY + 0.5f * 0.2f, 1e-5f);
    Frames(2);
    EXPECT_EQ(Current(), "Turn");
    EXPECT_NEAR(body->localPosition().y, 0.2f, 1e-6f);
}

TEST_F(AnimatorTest, ADisabledAnimatorDoesNotAdvance) {
    animator->SetEnabled(false);
    Frames(8);
    EXPECT_TRUE(sink->steps.empty());
    animator->SetEnabled(true);
    Frames(5);
    EXPECT_EQ(sink->steps.size(), 1u);
}

struct BadController {
    const char* json;
    const char* where;  // expected in the error
};

TEST(AnimatorControllerTest, BadContentNamesTheFilePointerAndExpectation) {
    const BadController cases[] = {
        {R"({"states": [)", "malformed JSON"},
        {R"({"parameters": []})", "/: missing key \"states\""},
        {R"({"states": [{"name": "A", "clip": "Nope"}]})", "/states/0/clip: expected the name"},
        {R"({"states": [{"name": "A", "clip": "X", "spead": 1}], "clips": {"X": {"length": 1}}})",
         "/states/0/spead: unknown key"},
        {R"({"parameters": [{"name": "T", "type": "trigger"}], "clips": {"X": {"length": 1}},
             "states": [{"name": "A", "clip": "X"}],
             "transitions": [{"from": "A", "to": "A",
                              "conditions": [{"parameter": "T", "mode": "Greater", "threshold": 1}]}]})",
         "/transitions/0/conditions/0/mode: expected If or IfNot"},
        {R"({"clips": {"X": {"curves": [{"property": "position.q", "keys": [[0, 1]]}]}},
             "states": [{"name": "A", "clip": "X"}]})",
         "/clips/X/curves/0/property: expected a property"},
        {R"({"clips": {"X": {"length": 1, "curves": [{"property": "localScale.x",
             "keys": [[0, 1], [0, 2]]}]}}, "states": [{"name": "A", "clip": "X"}]})",
         "/clips/X/curves/0/keys/1/0: expected key times in increasing order"},
        {R"({"clips": {"X": {}}, "states": [{"name": "A", "clip": "X"}]})",
         "/clips/X/length: expected a length above 0"},
        {R"({"clips": {"X": {"length": 1}}, "states": [{"name": "A", "clip": "X"}],
             "transitions": [{"from": "A", "to": "A"}]})",
         "/transitions/0: expected conditions or an exit time"},
        {R"({"states": [{"name": "A", "clip": "animation/clips/missing.json"}]})",
         "/states/0/clip: clip file \"animation/clips/missing.json\" cannot be read"},
    };
    for (const BadController& c : cases) {
        SCOPED_TRACE(c.json);
        std::string error;
        EXPECT_EQ(AnimatorController::Parse(c.json, "animation/broken.json", error), nullptr);
        EXPECT_NE(error.find("animation/broken.json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.where), std::string::npos) << error;
    }
}

TEST_F(AnimatorTest, AControllerPathIsLoadedOnAwake) {
    GameObject* other = GameObject::Create("Other");
    other->SetActive(false);
    auto* a = other->AddComponent<Animator>();
    a->controllerPath = "animation/demo.json";
    other->SetActive(true);
    ASSERT_NE(a->controller(), nullptr);
    EXPECT_EQ(a->controller(), animator->controller());  // loaded once, shared
    EXPECT_EQ(std::string(a->GetCurrentAnimatorStateInfo(0).name), "Idle");
}

TEST_F(AnimatorTest, ControllersAndTheirClipFilesComeFromTheContentFolder) {
    // A folder of its own with a controller under the demo's path, whose clip is a file.
    const auto dir = std::filesystem::temp_directory_path() /
                     ("hushrun-animation-content-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "animation/clips");
    std::ofstream(dir / "animation/demo.json")
        << R"({"states": [{"name": "Away", "clip": "animation/clips/away.json"}]})";
    std::ofstream(dir / "animation/clips/away.json") << R"({"length": 2})";
    Content::SetRoot(dir.string());
    std::string error;
    auto there = AnimatorController::Load("animation/demo.json", error);
    Content::SetRoot(HUSHRUN_SOURCE_DIR "/content");
    std::filesystem::remove_all(dir);
    ASSERT_TRUE(there) << error;
    ASSERT_EQ(there->states.size(), 1u);
    EXPECT_EQ(there->states[0].name, "Away");
    EXPECT_EQ(there->clips[0]->name, "away");
    EXPECT_FLOAT_EQ(there->clips[0]->length, 2.0f);
    // Back in the repository's folder the same path is the demo again.
    EXPECT_EQ(AnimatorController::Load("animation/demo.json", error).get(), animator->controller());
}

}  // namespace
