// InputHelper: real touches pass through, the mouse becomes finger 0 only while no real touch is
// down, and every reader of one frame sees the same list.
#include "kitbag/utils/input_helper.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "support/engine_fixture.h"

namespace {

using engine::Input;
using engine::InputEvent;
using engine::TouchPhase;
using engine::Vector2;
using kitbag::InputHelper;
using T = InputEvent::Type;

class InputHelperTest : public testing_support::EngineTest {
protected:
    // Events are merely queued here and reach the input state with the next Engine::Step. Tests
    // therefore queue, step and then read, in that order.
    static void Mouse(T type, Vector2 p) { Input::QueueEvent(InputEvent::Mouse(type, 0, p)); }
    static void Touch(T type, Vector2 p, int id = 0) {
        Input::QueueEvent(InputEvent::Touch(type, id, p));
    }
};

TEST_F(InputHelperTest, TheMouseBecomesOneTouchThroughBeganMovedEnded) {
    struct Frame {
        T event;
        Vector2 mouse;
        TouchPhase phase;
        Vector2 delta;
    } frames[] = {
        {T::MouseDown, {10, 20}, TouchPhase::Began, {0, 0}},
        {T::MouseMove, {15, 28}, TouchPhase::Moved, {5, 8}},
        // Held still: still the moved phase, with a zero delta.
        {T::MouseMove, {15, 28}, TouchPhase::Moved, {0, 0}},
        {T::MouseUp, {18, 30}, TouchPhase::Ended, {3, 2}},
    };
    // Each row is one frame and builds on the row before, so the order is fixed. A delta is the
    // position minus that of the previous frame: (15, 28) - (10, 20) = (5, 8), and on release (18,
    // 30) - (15, 28) = (3, 2).
    for (const Frame& f : frames) {
        SCOPED_TRACE(static_cast<int>(f.phase));
        Mouse(f.event, f.mouse);
        engine::Engine::Step();
        const auto& touches = InputHelper::GetTouches();
        ASSERT_EQ(touches.size(), 1u);
        EXPECT_EQ(touches[0].fingerId, 0);
        EXPECT_EQ(touches[0].phase, f.phase);
        EXPECT_EQ(touches[0].position, f.mouse);
        EXPECT_EQ(touches[0].deltaPosition, f.delta);
        ASSERT_TRUE(InputHelper::lastFakeTouch.has_value());
    }
    // The ended touch is reported for one frame. A further frame without events must empty the
    // list and clear the remembered touch.
    engine::Engine::Step();
    EXPECT_TRUE(InputHelper::GetTouches().empty());
    EXPECT_FALSE(InputHelper::lastFakeTouch.has_value());
}

TEST_F(InputHelperTest, ARealTouchHidesTheMouse) {
    // Both presses land in the same frame, and the list must hold finger 3 alone instead of both.
    Mouse(T::MouseDown, {10, 10});
    Touch(T::TouchDown, {300, 400}, 3);
    engine::Engine::Step();
    auto touches = InputHelper::GetTouches();
    ASSERT_EQ(touches.size(), 1u);
    EXPECT_EQ(touches[0].fingerId, 3);
    EXPECT_EQ(touches[0].position, Vector2(300, 400));
    EXPECT_EQ(touches[0].phase, TouchPhase::Began);

    // The touch lifts while the mouse stays down: the mouse takes over as a held touch.
    Touch(T::TouchUp, {300, 400}, 3);
    engine::Engine::Step();
    // In the frame of the lift the real touch is still listed, so the mouse is held back for one
    // more frame.
    ASSERT_EQ(InputHelper::GetTouches().size(), 1u);
    EXPECT_EQ(InputHelper::GetTouches()[0].fingerId, 3);
    engine::Engine::Step();
    touches = InputHelper::GetTouches();
    ASSERT_EQ(touches.size(), 1u);
    EXPECT_EQ(touches[0].fingerId, 0);
    // The button went down frames ago, so the mouse joins in as Moved; a Began here would look
    // like a fresh press.
    EXPECT_EQ(touches[0].phase, TouchPhase::Moved);
    EXPECT_EQ(touches[0].position, Vector2(10, 10));
}

TEST_F(InputHelperTest, EveryReaderOfAFrameSeesTheSameDelta) {
    Mouse(T::MouseDown, {0, 0});
    engine::Engine::Step();
    ASSERT_EQ(InputHelper::GetTouches().size(), 1u);
    Mouse(T::MouseMove, {7, 0});
    engine::Engine::Step();
    EXPECT_EQ(InputHelper::GetTouches()[0].deltaPosition, Vector2(7, 0));
    // The repeated read is the point: a helper that measured from its own previous call would
    // report 7 first and 0 now.
    EXPECT_EQ(InputHelper::GetTouches()[0].deltaPosition, Vector2(7, 0));
}

}  // namespace
