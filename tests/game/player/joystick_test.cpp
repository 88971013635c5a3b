// The on-screen joystick under real pointer events: its direction while dragged and its begin
// and end events, also when the touch is cancelled.
#include "game/player/joystick.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/engine_wiring.h"
#include "controls_fixture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace {

using namespace controls_test;
using game::Joystick;

// Each test queues one touch event, steps a frame so the engine delivers it, and only then reads
// the widget; an assertion before the step would still see the previous state. The two listeners
// append to one shared list, so the tests check the order of the events as well as their number.
class JoystickTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        app::WireEngine();
        engine::RectTransform* canvas = engine::RectTransform::Create("Canvas");
        canvas->gameObject()->AddComponent<engine::Canvas>();
        engine::RectTransform* area = engine::RectTransform::Create("Stick", canvas);
        // Twice the fixture's 540 x 960 screen on each axis, which leaves a wide margin around the
        // touches used below.
        area->SetSizeDelta({1080, 1920});
        area->gameObject()->AddComponent<engine::Image>();
        stickWidget = area->gameObject()->AddComponent<Joystick>();
        stickWidget->OnBeginMove.AddListener([this] { events.push_back("begin"); });
        stickWidget->OnEndMove.AddListener([this] { events.push_back("end"); });
    }
    Joystick* stickWidget = nullptr;
    std::vector<const char*> events;
};

TEST_F(JoystickTest, ReportsTheDragDirectionBetweenItsBeginAndEndEvents) {
    EXPECT_EQ(Joystick::instance().Get(), stickWidget);
    Touch(T::TouchDown, {200, 400});
    Frames(1);
    // The move is (4, 3), so 5 pixels long: too short to start a drag, and the direction must stay
    // zero.
    Touch(T::TouchMove, {204, 403});  // under the drag threshold
    Frames(1);
    EXPECT_FALSE(stickWidget->isDrag());
    EXPECT_EQ(stickWidget->GetDirection(), Vector2::zero);
    EXPECT_TRUE(events.empty());

    Touch(T::TouchMove, {230, 440});
    Frames(1);
    EXPECT_TRUE(stickWidget->isDrag());
    // The offset counts from the press at (200, 400), not from the small move before it: (230 -
    // 200, 440 - 400) = (30, 40). Its length is 50, hence the direction (0.6, 0.8).
    EXPECT_EQ(stickWidget->s_Direction, Vector2(30, 40));
    EXPECT_NEAR(stickWidget->GetDirection().x, 0.6f, 1e-5f);
    EXPECT_NEAR(stickWidget->GetDirection().y, 0.8f, 1e-5f);
    ASSERT_EQ(events.size(), 1u);

    Touch(T::TouchUp, {230, 440});
    Frames(1);
    EXPECT_FALSE(stickWidget->isDrag());
    EXPECT_EQ(stickWidget->GetDirection(), Vector2::zero);
    EXPECT_EQ(events, (std::vector<const char*>{"begin", "end"}));
}

TEST_F(JoystickTest, ACancelledTouchEndsTheDrag) {
    Touch(T::TouchDown, {200, 400});
    Frames(1);
    Touch(T::TouchMove, {150, 400});
    Frames(1);
    ASSERT_TRUE(stickWidget->isDrag());
    EXPECT_EQ(stickWidget->GetDirection(), Vector2(-1, 0));
    // A cancel has to reset the widget just as a lift does, or the direction would stay at (-1, 0)
    // with no finger down.
    Touch(T::TouchCancel, {150, 400});
    Frames(1);
    EXPECT_FALSE(stickWidget->isDrag());
    EXPECT_EQ(stickWidget->GetDirection(), Vector2::zero);
    EXPECT_EQ(events, (std::vector<const char*>{"begin", "end"}));
}

}  // namespace
