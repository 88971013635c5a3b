// The input phase: touch phases and deltas across frames, one-frame flags of buttons and keys,
// events held for the next frame, single-touch mode, and the window-to-screen flip.
#include "engine/input/input.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/engine.h"
#include "engine/core/screen.h"
#include "engine/input/sdl_input.h"
#include "support/engine_fixture.h"

namespace {

using namespace engine;
using T = InputEvent::Type;

// The helpers only queue events. Nothing shows in Input until the next Engine::Step, so the tests
// group their calls by the step that follows them.
class InputTest : public testing_support::EngineTest {
protected:
    static void Down(int id, float x, float y) {
        Input::QueueEvent(InputEvent::Touch(T::TouchDown, id, {x, y}));
    }
    static void Move(int id, float x, float y) {
        Input::QueueEvent(InputEvent::Touch(T::TouchMove, id, {x, y}));
    }
    static void Up(int id, float x, float y) {
        Input::QueueEvent(InputEvent::Touch(T::TouchUp, id, {x, y}));
    }
    // Phases of this frame's touches, in order.
    static std::vector<TouchPhase> Phases() {
        std::vector<TouchPhase> out;
        for (const Touch& t : Input::touches()) out.push_back(t.phase);
        return out;
    }
};

// The rows are successive frames of one touch, not separate cases: each starts from the state the
// row before it left, so their order matters.
TEST_F(InputTest, TouchGoesThroughBeganMovedStationaryEndedThenGone) {
    struct FrameCase {
        std::vector<InputEvent> events;
        TouchPhase phase;
        Vector2 position, delta;
    };
    const std::vector<FrameCase> frames = {
        {{InputEvent::Touch(T::TouchDown, 0, {100, 200})}, TouchPhase::Began, {100, 200}, {0, 0}},
        // Two moves in one frame: the last position, the delta since last frame.
        {{InputEvent::Touch(T::TouchMove, 0, {105, 200}),
          InputEvent::Touch(T::TouchMove, 0, {110, 230})},
         TouchPhase::Moved,
         {110, 230},
         {10, 30}},
        {{}, TouchPhase::Stationary, {110, 230}, {0, 0}},
        // A move back to where it was counts as stationary.
        {{InputEvent::Touch(T::TouchMove, 0, {110, 230})},
         TouchPhase::Stationary,
         {110, 230},
         {0, 0}},
        {{InputEvent::Touch(T::TouchUp, 0, {120, 225})}, TouchPhase::Ended, {120, 225}, {10, -5}},
    };
    for (size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE(i);
        for (const InputEvent& e : frames[i].events) Input::QueueEvent(e);
        Engine::Step();
        // This check is fatal because GetTouch gives a default touch for a bad index, which would
        // only cause misleading failures below.
        ASSERT_EQ(Input::touchCount(), 1);
        Touch t = Input::GetTouch(0);
        EXPECT_EQ(t.fingerId, 0);
        EXPECT_EQ(t.phase, frames[i].phase);
        EXPECT_EQ(t.position, frames[i].position);
        EXPECT_EQ(t.deltaPosition, frames[i].delta);
    }
    // An ended touch stays listed for the one frame that reports it, and the next step removes it.
    Engine::Step();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, DeltaTimeCountsFromTheLastMove) {
    Down(0, 10, 10);
    Engine::Step();
    // A touch that has just begun has no earlier change to measure from, so its time is zero.
    EXPECT_EQ(Input::GetTouch(0).deltaTime, 0.0f);
    Engine::Step();
    Engine::Step();
    Move(0, 20, 10);
    Engine::Step();
    // Read at the start of the fourth frame: three frames since it began.
    EXPECT_NEAR(Input::GetTouch(0).deltaTime, 3 * Engine::frameStep, 1e-5);
    // This move comes one frame after the last, so the time falls back from three frame steps to
    // one: it restarts at each move and does not run from the start of the touch.
    Move(0, 30, 10);
    Engine::Step();
    EXPECT_NEAR(Input::GetTouch(0).deltaTime, Engine::frameStep, 1e-5);
}

// The down and the move merge into the first frame, giving Began at (55, 60). The up is held back
// a frame, since a touch has only one phase per frame and the game would otherwise miss one of the
// two. Its delta is (58, 61) less (55, 60), or (3, 1).
TEST_F(InputTest, TapWithinOneFrameBeginsThenEndsNextFrame) {
    Down(3, 50, 60);
    Move(3, 55, 60);
    Up(3, 58, 61);
    Engine::Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(55, 60));
    Engine::Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(58, 61));
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(3, 1));
    Engine::Step();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, FingerThatEndsAndGoesDownAgainInOneFrameBeginsTheNext) {
    Down(0, 10, 10);
    Engine::Step();
    Up(0, 10, 10);
    // Uses the same finger id as the touch that is ending. Taking it in this frame would overwrite
    // the Ended phase, so it waits: the second frame shows Ended, the third Began at the new
    // place.
    Down(0, 300, 300);
    Engine::Step();
    ASSERT_EQ(Phases(), std::vector<TouchPhase>{TouchPhase::Ended});
    Engine::Step();
    ASSERT_EQ(Phases(), std::vector<TouchPhase>{TouchPhase::Began});
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(300, 300));
}

// The ids go down as 4, 1, 0, so sorting by id would give a different list. An index into the
// touches follows the order of arrival.
TEST_F(InputTest, FingersKeepTheOrderTheyWentDownIn) {
    Down(4, 1, 1);
    Down(1, 2, 2);
    Engine::Step();
    Down(0, 3, 3);
    Move(4, 5, 5);
    Engine::Step();
    ASSERT_EQ(Input::touchCount(), 3);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 4);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(2).fingerId, 0);
    EXPECT_EQ(Phases(), (std::vector<TouchPhase>{TouchPhase::Moved, TouchPhase::Stationary,
                                                 TouchPhase::Began}));
}

// A move or an up has no touch to act on without an earlier down, so neither creates one.
TEST_F(InputTest, StrayMovesAndUpsAreIgnored) {
    Move(7, 1, 1);
    Up(8, 1, 1);
    Engine::Step();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, SingleTouchModeIgnoresLaterFingersForTheirWholeTouch) {
    // Must be off before the downs are processed: a finger is turned away when it goes down and
    // stays ignored until it lifts.
    Input::multiTouchEnabled = false;
    Down(0, 10, 10);
    Down(1, 20, 20);
    Engine::Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    // Even in the frame where finger 0 ends, finger 1 does not take its place, so the one touch
    // listed is the ended one.
    Up(0, 10, 10);
    Move(1, 25, 25);
    Engine::Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // Finger 1 never began as far as the game knows, so it must not appear mid-touch.
    Move(1, 30, 30);
    Engine::Step();
    EXPECT_EQ(Input::touchCount(), 0);
    // Lifting finger 1 ends its ignored touch. The game never saw that touch, so there is no Ended
    // phase to show first and the new down begins in the same frame.
    Up(1, 30, 30);
    Down(1, 40, 40);
    Engine::Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
}

TEST_F(InputTest, TapCountGrowsForQuickTapsInOnePlace) {
    // One tap takes three steps: the first shows Began, where the count is read, the second shows
    // Ended, and the third clears the touch. Calls in a row are therefore close in time.
    auto tap = [](float x) {
        Down(0, x, 100);
        Engine::Step();
        int count = Input::GetTouch(0).tapCount;
        Up(0, x, 100);
        Engine::Step();
        Engine::Step();
        return count;
    };
    EXPECT_EQ(tap(100), 1);
    // 5 pixels from the last tap still counts as the same place, while 300 is 195 pixels away and
    // starts again at 1.
    EXPECT_EQ(tap(105), 2);
    EXPECT_EQ(tap(300), 1) << "too far from the last tap";
    // The next tap is at the same place as the last one, so only the 40 idle frames can be what
    // resets the count.
    Engine::Run(40);
    EXPECT_EQ(tap(300), 1) << "too long after the last tap";
}

TEST_F(InputTest, GetTouchOutOfRangeGivesADefaultTouch) {
    // No finger is down, so index 2 is past the end. The call must return a default touch and not
    // read outside the list.
    Touch t = Input::GetTouch(2);
    EXPECT_EQ(t.fingerId, 0);
    EXPECT_EQ(t.position, Vector2::zero);
}

TEST_F(InputTest, MouseButtonFlagsLastOneFrameAndPressReleaseInOneFrameSpansTwo) {
    Input::QueueEvent(InputEvent::Mouse(T::MouseDown, 0, {40, 50}));
    Engine::Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    // Mouse buttons can also be read as key codes, and both views must agree.
    EXPECT_TRUE(Input::GetKey(KeyCode::Mouse0));
    EXPECT_FALSE(Input::GetMouseButtonDown(1));
    EXPECT_EQ(Input::mousePosition(), Vector3(40, 50, 0));
    // With no new event the down flag clears after its one frame, while the held state stays until
    // the release.
    Engine::Step();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    Input::QueueEvent(InputEvent::Mouse(T::MouseUp, 0, {41, 50}));
    Engine::Step();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    Engine::Step();
    EXPECT_FALSE(Input::GetMouseButtonUp(0));

    // Press and release are queued for the same step. The release is held for the next frame, so
    // that code polling once per frame sees both flags, one after the other.
    Input::QueueEvent(InputEvent::Mouse(T::MouseDown, 1, {0, 0}));
    Input::QueueEvent(InputEvent::Mouse(T::MouseUp, 1, {0, 0}));
    Engine::Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_FALSE(Input::GetMouseButtonUp(1));
    Engine::Step();
    EXPECT_FALSE(Input::GetMouseButtonDown(1));
    EXPECT_TRUE(Input::GetMouseButtonUp(1));
    EXPECT_EQ(Input::touchCount(), 0) << "the mouse is never a touch";
}

TEST_F(InputTest, KeyFlagsAndAnyKey) {
    Input::QueueEvent(InputEvent::Key(T::KeyDown, KeyCode::Space));
    Engine::Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    EXPECT_FALSE(Input::GetKey(KeyCode::Return));
    EXPECT_TRUE(Input::anyKey());
    EXPECT_TRUE(Input::anyKeyDown());
    // A repeated down while held changes nothing.
    Input::QueueEvent(InputEvent::Key(T::KeyDown, KeyCode::Space));
    Engine::Step();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::anyKey());
    EXPECT_FALSE(Input::anyKeyDown());
    Input::QueueEvent(InputEvent::Key(T::KeyUp, KeyCode::Space));
    Engine::Step();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    // The held state is already off in the frame that reports the release.
    EXPECT_FALSE(Input::anyKey());
    Engine::Step();
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Space));
}

// Wheel events carry steps and not a position, so those of one frame are summed, 1 + 2 = 3, and
// the total starts from zero in the next.
TEST_F(InputTest, ScrollAddsUpWithinAFrameAndClearsAfter) {
    Input::QueueEvent(InputEvent::Wheel({0, 1}));
    Input::QueueEvent(InputEvent::Wheel({0, 2}));
    Engine::Step();
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 3));
    Engine::Step();
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2::zero);
}

// Leaves three kinds of state behind: a live touch and key, a changed setting, and a down that is
// queued but not yet processed. Reset must clear them all.
TEST_F(InputTest, ResetDropsEverything) {
    Down(0, 1, 1);
    Input::QueueEvent(InputEvent::Key(T::KeyDown, KeyCode::A));
    Input::multiTouchEnabled = false;
    Engine::Step();
    Down(1, 1, 1);
    Engine::Reset();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetKey(KeyCode::A));
    EXPECT_TRUE(Input::multiTouchEnabled);
    // The queue cannot be seen directly. Only another step shows whether the second down survived
    // the reset.
    Engine::Step();
    EXPECT_EQ(Input::touchCount(), 0) << "events queued before the reset are gone";
}

TEST(KeyCodeNames, RoundTripAndUnknownNames) {
    // Going from code to name and back also proves that the names are unique: if two codes shared
    // one, at least one of them would come back as the other.
    for (int i = 1; i < static_cast<int>(KeyCode::Count); ++i) {
        auto code = static_cast<KeyCode>(i);
        EXPECT_EQ(KeyCodeFromName(KeyCodeName(code)), code) << KeyCodeName(code);
    }
    EXPECT_EQ(KeyCodeName(KeyCode::Z), "Z");
    EXPECT_EQ(KeyCodeName(KeyCode::Alpha9), "Alpha9");
    EXPECT_EQ(KeyCodeName(KeyCode::Space), "Space");
    EXPECT_EQ(KeyCodeName(KeyCode::RightAlt), "RightAlt");
    EXPECT_EQ(KeyCodeName(KeyCode::F12), "F12");
    // Names are matched with their case. Count only marks the end of the enum, so its name is not
    // recognised and the code itself reads as "None".
    EXPECT_EQ(KeyCodeFromName("space"), KeyCode::None);
    EXPECT_EQ(KeyCodeFromName("Count"), KeyCode::None);
    EXPECT_EQ(KeyCodeName(KeyCode::Count), "None");
}

TEST(WindowToScreen, FlipsYAndScalesWindowUnitsToPixels) {
    // The conversion uses the static screen size, so the expected values below hold only for 540
    // by 960.
    Screen::width = 540;
    Screen::height = 960;
    struct Case {
        float x, y;
        int w, h;
        Vector2 expected;
    };
    // Each axis is scaled by screen size over window size, then y is measured from the bottom. For
    // the half-size window, x is 135 * 540 / 270 = 270 and y is 960 - 240 * 960 / 480 = 480.
    // Normalised coordinates are the same sum with a window of 1 by 1.
    const Case cases[] = {
        {0, 0, 540, 960, {0, 960}},        // the window's top-left is the screen's top edge
        {540, 960, 540, 960, {540, 0}},    // bottom-right
        {100, 300, 540, 960, {100, 660}},  //
        {135, 240, 270, 480, {270, 480}},  // a window half the size of the drawable
        {0.25f, 0.75f, 1, 1, {135, 240}},  // normalised finger coordinates
    };
    for (const Case& c : cases)
        EXPECT_EQ(WindowToScreen(c.x, c.y, c.w, c.h), c.expected) << c.x << "," << c.y;
}

// The device's own finger ids can be any number, even negative. The map turns them into small ids
// counted from 0, which stay fixed while the finger is held.
TEST(FingerIdMap, GivesTheLowestFreeIdAndReusesIt) {
    FingerIdMap map;
    EXPECT_EQ(map.Acquire(900001), 0);
    EXPECT_EQ(map.Acquire(-77), 1);
    EXPECT_EQ(map.Acquire(900001), 0) << "the same finger keeps its id";
    EXPECT_EQ(map.Acquire(42), 2);
    // Frees id 0 while 1 and 2 are in use. The next new finger takes the gap instead of 3, and
    // finger 42 keeps its 2.
    map.Release(900001);
    EXPECT_EQ(map.Find(900001), -1);
    EXPECT_EQ(map.Acquire(5), 0);
    EXPECT_EQ(map.Find(42), 2);
}

}  // namespace
