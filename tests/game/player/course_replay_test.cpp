// The shipped course played by touch: the recorded timeline content/replays/course.jsonl (a hold,
// drags that steer, a lift, a second press) replayed headless takes the runner through every
// piece to the finish, and the tall wall it passes behind turns see-through.
//
// The timeline is made by the disabled test below, a finger that steers by where the runner is:
//   game_tests --gtest_also_run_disabled_tests --gtest_filter='*RecordCourseReplay*'
// Record again whenever the course changes, then look at the run in a window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/content.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/screen.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/input/input_replay.h"
#include "engine/platform/platform.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "game/player/camera_controller2.h"
#include "game/player/character.h"
#include "game/player/player_controls2.h"
#include "game/player/see_through_object.h"
#include "game/player/course_states.h"
#include "game/support/content_scene_fixture.h"
#include "support/recording_finger.h"

namespace {

using engine::InputEvent;
using engine::Vector2;
using game::Character;
using State = Character::MyState;
using T = InputEvent::Type;

constexpr const char* REPLAY = "replays/course.jsonl";
constexpr float FINISH_Z = 58;
// The finish platform ends here.
constexpr float COURSE_END_Z = 72;
constexpr int FRAMES = 60 * 30;

class CourseReplayTest : public game_test::ContentSceneTest {
protected:
    void SetUp() override {
        ContentSceneTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(LoadContentScene("scenes/course.json"));
        wall = engine::FindObjectOfType<game::SeeThroughObject>();
        ASSERT_TRUE(wall);
    }

    game::SeeThroughObject* wall = nullptr;
};

TEST_F(CourseReplayTest, TheRecordedTouchesPlayTheCourseToTheFinish) {
    std::string error;
    auto timeline = engine::InputTimeline::Load(engine::Content::FullPath(REPLAY), error);
    ASSERT_TRUE(timeline) << error;
    int downs = 0, ups = 0;
    for (const auto& e : timeline->events) {
        downs += e.event.type == T::TouchDown;
        ups += e.event.type == T::TouchUp;
    }
    EXPECT_GE(downs, 2) << "the course is played with a second press";
    EXPECT_EQ(downs, ups);
    engine::InputReplay::Start(std::move(*timeline));

    std::vector<State> states{runner->CurrentState()};
    std::string trace;
    bool wallSeeThroughBehind = false, wallShownAtStart = true;
    auto* rig = game::CameraController2::instance().Get();
    ASSERT_TRUE(rig);
    engine::Vector3 coverLean;  // the lowest lean seen in cover
    for (int frame = 0; frame < FRAMES; ++frame) {
        engine::Engine::Step();
        const engine::Vector3 p = runner->transform()->position();
        if (runner->CurrentState() != states.back()) {
            states.push_back(runner->CurrentState());
            trace += std::to_string(frame) + ": " + std::to_string(int(states.back())) + " at (" +
                     std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(p.z) +
                     ")\n";
        }
        if (p.z < wall->transform()->position().z - 10 && wall->hidden) wallShownAtStart = false;
        if (rig->hidden && rig->kineticShift.y < coverLean.y) coverLean = rig->kineticShift;
        // Past the wall, with the camera still on its near side: the wall must be see-through.
        const float cameraZ = engine::Camera::main()->transform()->position().z;
        if (p.z > wall->transform()->position().z + 2 && cameraZ < wall->transform()->position().z)
            wallSeeThroughBehind =
                wall->hidden && wall->hiddenObj->activeSelf() && !wall->shownObj->activeSelf();
    }
    const engine::Vector3 end = runner->transform()->position();
    EXPECT_TRUE(engine::InputReplay::IsFinished());
    EXPECT_GT(end.z, FINISH_Z) << trace;
    EXPECT_LT(end.z, COURSE_END_Z) << trace;  // stopped on the finish platform
    EXPECT_TRUE(runner->enabled()) << trace;
    EXPECT_EQ(runner->CurrentState(), State::Grounded) << trace;
    EXPECT_EQ(states, course_test::CourseStates()) << trace;
    // In cover the view dropped and, as the runner slid toward +x past the cover's end, leaned
    // toward that open side.
    EXPECT_LT(coverLean.y, -0.75f * rig->lowerAtWall);
    EXPECT_GT(coverLean.x, 0.3f);
    EXPECT_TRUE(wallShownAtStart);
    EXPECT_TRUE(wallSeeThroughBehind);
    EXPECT_FALSE(wall->hidden) << "the wall comes back once the camera has passed it";
}

// Steering off the start platform: the fall ends the attempt, the game camera stops, and from
// then on drags no longer turn the stick while the speed still ramps.
TEST_F(CourseReplayTest, AfterAFallDeathTheCameraStopsAndTheStickIsFrozen) {
    auto* rig = game::CameraController2::instance().Get();
    auto* controls = engine::FindObjectOfType<game::PlayerControls2>();
    ASSERT_TRUE(rig && controls);
    auto* stick = controls->stick.Get();
    ASSERT_TRUE(stick);
    engine::Engine::Run(10);
    const Vector2 press{270, 300};
    engine::Input::QueueEvent(InputEvent::Touch(T::TouchDown, 0, press));
    engine::Engine::Step();
    engine::Input::QueueEvent(InputEvent::Touch(T::TouchMove, 0, press + Vector2(-150, 0)));
    int frame = 0;
    for (; frame < 600 && rig->enabled(); ++frame) engine::Engine::Step();
    ASSERT_FALSE(rig->enabled()) << "no fall death";
    EXPECT_FALSE(runner->enabled());
    EXPECT_EQ(stick->value, Vector2(-1, 0));
    const engine::Vector3 cameraAt = rig->transform()->position();
    engine::Input::QueueEvent(InputEvent::Touch(T::TouchMove, 0, press + Vector2(0, 150)));
    engine::Engine::Run(30);
    EXPECT_EQ(stick->value, Vector2(-1, 0));
    EXPECT_EQ(rig->transform()->position(), cameraAt);
    EXPECT_TRUE(controls->holding);
    EXPECT_FLOAT_EQ(controls->holdF, 1.0f);
}

// A frame drawn while the runner is well past the tall wall (the camera looks over the doorway at
// it) and the camera is still before the wall: where the
// runner is on screen, the picture differs from the same frame drawn with the wall shown, and
// the shown wall hides the runner (its pixels there are the wall's).
TEST_F(CourseReplayTest, BehindTheTallWallTheRunnerShowsThroughIt) {
    std::string error;
    if (!engine::Platform::OpenOffscreen(error)) {
        const char* noGl = std::getenv("HUSHRUN_NO_GL");
        if (noGl && std::string(noGl) == "1") GTEST_SKIP() << error;
        FAIL() << error;
    }
    auto timeline = engine::InputTimeline::Load(engine::Content::FullPath(REPLAY), error);
    ASSERT_TRUE(timeline) << error;
    engine::InputReplay::Start(std::move(*timeline));
    const float wallZ = wall->transform()->position().z;
    engine::RenderSystem::drawing = false;
    int frame = 0;
    for (; frame < FRAMES && runner->transform()->position().z < wallZ + 5.5f; ++frame)
        engine::Engine::Step();
    engine::RenderSystem::drawing = true;
    engine::Renderer::debugDrawing = false;  // the camera's debug point sits on the runner
    engine::Engine::Step();
    engine::Camera* cam = engine::Camera::main();
    ASSERT_TRUE(cam);
    ASSERT_LT(cam->transform()->position().z, wallZ);
    ASSERT_TRUE(wall->hidden) << "frame " << frame;

    std::vector<uint8_t> seeThrough, shown;
    int w = 0, h = 0;
    ASSERT_TRUE(engine::RenderSystem::ReadPixels(seeThrough, w, h));
    wall->Switch(false);
    engine::RenderSystem::DrawFrame();
    ASSERT_TRUE(engine::RenderSystem::ReadPixels(shown, w, h));
    engine::Platform::Close();
    engine::Renderer::debugDrawing = true;

    // Points down the runner's body, on screen (rows of the pixels run from the top).
    int differing = 0, samples = 0;
    for (float y : {0.5f, 0.9f, 1.3f}) {
        const engine::Vector3 s =
            cam->WorldToScreenPoint(runner->transform()->position() + engine::Vector3(0, y, 0));
        const int px = static_cast<int>(s.x), py = h - 1 - static_cast<int>(s.y);
        ASSERT_TRUE(px >= 0 && px < w && py >= 0 && py < h);
        const size_t i = (static_cast<size_t>(py) * w + px) * 4;
        int diff = 0;
        for (int c = 0; c < 3; ++c) diff += std::abs(int(seeThrough[i + c]) - int(shown[i + c]));
        ++samples;
        if (diff > 60) ++differing;
    }
    EXPECT_EQ(differing, samples) << "the runner does not show through the wall at frame " << frame;
}

// The finger that made the timeline: it steers toward the lane of each stretch, slides along the
// cover toward +x, lifts once on the first stretch and presses again, and lifts past the finish.
class CourseFinger : public testing_support::RecordingFinger {
public:
    void Frame(int frame, const Character& c) {
        const engine::Vector3 p = c.transform()->position();
        // A press and a move in one frame would report the press where the move ends.
        if (frame == START_FRAME) return Down(frame, PRESS_A);
        if (!down_) {
            if (liftedAt_ > 0 && frame == liftedAt_ + LIFT_FRAMES) Down(frame, PRESS_B);
            return;
        }
        if (liftedAt_ == 0 && p.z > LIFT_Z) {
            Up(frame);
            liftedAt_ = frame;
            return;
        }
        // Well past the finish and the wall, so the camera ends beyond the wall too.
        if (p.z > FINISH_Z + 8.5f) {
            Up(frame);
            liftedAt_ = -1;
            return;
        }
        const Vector2 to = press_ + Stick(p.x, p.z, c.CurrentState()) * DRAG;
        if ((to - finger_).magnitude() > 0.5f) {
            finger_ = to;
            Queue(frame, T::TouchMove, to);
        }
    }

private:
    static constexpr int START_FRAME = 36;
    static constexpr float LIFT_Z = 2.5f;
    static constexpr int LIFT_FRAMES = 15;
    static constexpr float DRAG = 150;  // pixels from the press point
    static constexpr Vector2 PRESS_A{270, 300};
    static constexpr Vector2 PRESS_B{300, 280};

    // The course's lanes; the last one runs through the tall wall's doorway.
    static float Lane(float z) { return z < 23 ? 0.0f : z < 52 ? 3.2f : 1.0f; }
    static Vector2 Stick(float x, float z, State s) {
        if (s == State::Hiding) return {1, 0};
        const float sx = std::clamp((Lane(z) - x) * 1.0f, -0.6f, 0.6f);
        return Vector2(sx, 1).normalized();
    }

    int liftedAt_ = 0;  // 0 before the lift, -1 after the last one
};

TEST_F(CourseReplayTest, DISABLED_RecordCourseReplay) {
    CourseFinger finger;
    for (int frame = 1; frame <= FRAMES; ++frame) {
        finger.Frame(frame, *runner);
        engine::Engine::Step();
    }
    std::string error;
    ASSERT_TRUE(finger.timeline.Save(engine::Content::FullPath(REPLAY), error)) << error;
    EXPECT_GT(runner->transform()->position().z, FINISH_Z);
}

}  // namespace
