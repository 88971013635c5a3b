// Scroll view: rubber banding while dragging, elastic return and inertia after release.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/time.h"
#include "engine/ui/event_system.h"
#include "engine/ui/scroll_rect.h"
#include "ui_test_support.h"

namespace {

using namespace engine;

class ScrollRectTest : public ui_test::CanvasTest {
protected:
    void SetUp() override {
        CanvasTest::SetUp();
        RectTransform* canvas = MakeCanvas();
        // A 400-wide viewport in the middle of the screen, content 1200 wide, left edges aligned.
        view = MakeRect(canvas, "View", {0, 0}, {400, 300});
        view->gameObject()->AddComponent<Image>();
        content = RectTransform::Create("Content", view);
        content->SetAnchors({0, 0.5f}, {0, 0.5f});
        content->SetPivot({0, 0.5f});
        content->SetSizeDelta({1200, 300});
        scroll = view->gameObject()->AddComponent<ScrollRect>();
        scroll->content = content;
        scroll->vertical = false;
        Engine::frameStep = 0.02;
    }
    void TearDown() override {
        Engine::frameStep = 1.0 / 60.0;
        CanvasTest::TearDown();
    }
    void Send(Vector2 p, bool pressed) {
        EventSystem::Process(std::vector<PointerSample>{{0, p, pressed}});
    }
    RectTransform* view = nullptr;
    RectTransform* content = nullptr;
    ScrollRect* scroll = nullptr;
};

// The hand-written smooth damp step of the scroll view's elastic return.
float SmoothDampStep(float current, float target, float& velocity, float smoothTime, float dt) {
    float omega = 2 / smoothTime, x = omega * dt;
    float k = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * k;
    float out = target + (change + temp) * k;
    if ((target - current > 0) == (out > target)) {
        out = target;
        velocity = 0;
    }
    return out;
}

TEST_F(ScrollRectTest, OverTheEdgeTheContentFollowsWithRubberBanding) {
    // The drag starts where it crosses the threshold; the content follows from there.
    Send({540, 960}, true);
    Send({540 + 10, 960}, true);
    EXPECT_TRUE(scroll->isDragging());
    Send({540 + 110, 960}, true);  // 100 units right: past the left edge
    float expected = (1 - 1 / (100 * 0.55f / 400 + 1)) * 400;
    EXPECT_NEAR(content->anchoredPosition().x, expected, 1e-3f);
    EXPECT_LT(content->anchoredPosition().x, 100);
    Send({540 - 290, 960}, true);  // inside: follows one to one
    EXPECT_NEAR(content->anchoredPosition().x, -300, 1e-3f);
}

TEST_F(ScrollRectTest, ReleasedPastTheEdgeReturnsBySmoothDampOnUnscaledTime) {
    content->SetAnchoredPosition({80, 0});
    Time::timeScale = 0;  // the scroll view must not care
    float x = 80, v = 0;
    for (int frame = 0; frame < 5; ++frame) {
        Engine::Step();
        float before = x;
        x = SmoothDampStep(before, 0, v, 0.1f, 0.02f);
        if (std::fabs(v) < 1) v = 0;
        EXPECT_NEAR(content->anchoredPosition().x, x, 1e-3f) << "frame " << frame;
        EXPECT_NEAR(scroll->velocity.x, v, 1e-2f) << "frame " << frame;
    }
    EXPECT_GT(x, 0);
    EXPECT_LT(x, 80);
}

TEST_F(ScrollRectTest, InertiaDecaysVelocityByTheDecelerationRatePerSecond) {
    content->SetAnchoredPosition({-400, 0});
    Engine::Step();  // settle the previous position
    scroll->velocity = {-500, 0};
    float x = -400, v = -500;
    for (int frame = 0; frame < 3; ++frame) {
        Engine::Step();
        v *= std::pow(0.135f, 0.02f);
        x += v * 0.02f;
        EXPECT_NEAR(scroll->velocity.x, v, 1e-2f);
        EXPECT_NEAR(content->anchoredPosition().x, x, 1e-2f);
    }
    // A velocity below 1 stops.
    scroll->velocity = {-1.001f, 0};
    Engine::Step();
    EXPECT_EQ(scroll->velocity.x, 0);
}

TEST_F(ScrollRectTest, DraggingBuildsVelocityAndANewPressStopsIt) {
    // Frames read the finger from the source, as in a run.
    PointerSample finger{0, {540, 960}, true};
    EventSystem::SetPointerSource([&](std::vector<PointerSample>& out) { out.push_back(finger); });
    Engine::Step();
    finger.screenPosition.x -= 20;  // the drag begins here
    Engine::Step();
    float v = 0;
    for (int i = 0; i < 3; ++i) {
        finger.screenPosition.x -= 20;
        Engine::Step();
        v = v + (-20 / 0.02f - v) * (0.02f * 10);  // Lerp(velocity, displacement / dt, dt * 10)
        EXPECT_NEAR(scroll->velocity.x, v, 1e-2f) << "drag frame " << i;
    }
    finger.pressed = false;
    Engine::Step();
    EXPECT_LT(scroll->velocity.x, 0);
    finger.pressed = true;
    EventSystem::Process({finger});
    EXPECT_EQ(scroll->velocity, Vector2::zero);
}

TEST_F(ScrollRectTest, NormalizedPositionMapsTheHiddenLength) {
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0, 1e-4f);
    scroll->SetHorizontalNormalizedPosition(0.5f);
    EXPECT_NEAR(content->anchoredPosition().x, -400, 1e-3f);  // half of 1200 - 400
    scroll->SetHorizontalNormalizedPosition(1);
    EXPECT_NEAR(content->anchoredPosition().x, -800, 1e-3f);
    EXPECT_NEAR(scroll->normalizedPosition().x, 1, 1e-4f);
}

}  // namespace
