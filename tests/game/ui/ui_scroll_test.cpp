// The pager: page layout, page changes during a drag, flings and the snap, overscroll, surplus
// nodes and a pager of one page.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/ui/ui_scroll.h"
#include "game/ui/ui_scroll_dots.h"
#include "game/support/phone_canvas_fixture.h"

namespace {

using namespace engine;
using game::UIScroll;
using game::UIScrollDots;

// A pager with five page nodes and five dots is wired by hand. The tests call its drag handlers
// directly with made-up pointer events, so no event system takes part. Page changes arrive through
// the static event and collect in `announced`, while the snap and the dots move on as Run steps
// the engine.
class UIScrollTest : public game_test::PhoneCanvasTest {
protected:
    void SetUp() override {
        PhoneCanvasTest::SetUp();
        // A 1000 x 590 view in the middle of the screen; its content grows from the left.
        RectTransform* view = RectTransform::Create("Pager", canvas);
        view->SetSizeDelta({1000, 590});
        RectTransform* content = RectTransform::Create("Content", view);
        // Both anchors and the pivot sit on the view's left edge, so the content's x is 0 on the
        // first page and falls as later pages come in.
        content->SetAnchorMin({0, 0.5f});
        content->SetAnchorMax({0, 0.5f});
        content->SetPivot({0, 0.5f});
        RectTransform* dotsRt = RectTransform::Create("Dots", canvas);
        // Held inactive until the content, nodes and dots are all assigned, so the pager is not
        // enabled half wired.
        view->gameObject()->SetActive(false);
        scroll = view->gameObject()->AddComponent<UIScroll>();
        scroll->content = content;
        scroll->horizontal = true;
        scroll->vertical = false;
        dots = dotsRt->gameObject()->AddComponent<UIScrollDots>();
        dots->activeColor = Color::white;
        dots->unactiveColor = Color(1, 1, 1, 0.3f);
        // Five of each is more than any test here asks for, which leaves surplus nodes and dots to
        // be put away.
        for (int i = 0; i < 5; ++i) {
            RectTransform* node = RectTransform::Create("Page", content);
            node->SetSizeDelta({1000, 590});
            scroll->nodes.push_back(node);
            RectTransform* dot = RectTransform::Create("Dot", dotsRt);
            dots->dots.push_back(dot->gameObject()->AddComponent<Image>());
        }
        scroll->scrollDots = dots;
        view->gameObject()->SetActive(true);
        listener =
            UIScroll::UIScrollPageChanged.AddListener([this](int p) { announced.push_back(p); });
        Engine::Step();
    }
    void TearDown() override {
        // The event is static and its listener captures this fixture, so it has to be taken off
        // before the fixture is destroyed.
        UIScroll::UIScrollPageChanged.RemoveListener(listener);
        PhoneCanvasTest::TearDown();
    }
    // A drag in screen pixels from x0 through the given points (y in the middle).
    PointerEventData At(float x) {
        PointerEventData d;
        d.position = {x, 960};
        d.pressPosition = {press, 960};
        return d;
    }
    void Begin(float x) {
        // Must be set before At builds the event, because At copies it into pressPosition. Later
        // DragTo and End calls reuse the same starting point.
        press = x;
        PointerEventData d = At(x);
        scroll->OnInitializePotentialDrag(d);
        scroll->OnBeginDrag(d);
    }
    void DragTo(float x) {
        PointerEventData d = At(x);
        scroll->OnDrag(d);
    }
    void End(float x, float velocity) {
        PointerEventData d = At(x);
        // Overwrites whatever speed the drag produced, so each test decides the fling exactly.
        // Negative is a move to the left, towards later pages.
        scroll->velocity = {velocity, 0};
        scroll->OnEndDrag(d);
    }
    // Takes 1/60 s per step, with slack so that rounding adds no frame.
    static void Run(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += 1.0f / 60) Engine::Step();
    }

    UIScroll* scroll = nullptr;
    UIScrollDots* dots = nullptr;
    std::vector<int> announced;
    ListenerId listener;
    float press = 0;
};

TEST_F(UIScrollTest, ThreePagesSitAtZeroHalfAndOneAndSurplusNodesAreParked) {
    scroll->SetupScroll(3);
    // Page i sits at i / (pages - 1), which gives 0, 0.5 and 1 for three pages. Half the spacing,
    // 0.25, is where a drag passes to the neighbouring page.
    EXPECT_EQ(scroll->nodesNPosX, (std::vector<float>{0, 0.5f, 1}));
    EXPECT_FLOAT_EQ(scroll->nodesnPosOffsetHalf, 0.25f);
    EXPECT_EQ(scroll->content->sizeDelta(), Vector2(3000, 590));
    // Each page is centred in its own 1000 units, at 1000 * i + 500.
    EXPECT_EQ(scroll->nodes[0]->anchoredPosition(), Vector2(500, 0));
    EXPECT_EQ(scroll->nodes[2]->anchoredPosition(), Vector2(2500, 0));
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        bool used = i < 3;
        EXPECT_EQ(scroll->nodes[i]->gameObject()->activeSelf(), used);
        // A surplus node is moved out of the content as well as hidden.
        EXPECT_EQ(scroll->nodes[i]->parent() == scroll->content.Get(), used);
        EXPECT_EQ(dots->dots[i]->gameObject()->activeSelf(), used);
    }
    scroll->SetPositionOnPage(2);
    EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 1);
    EXPECT_EQ(dots->dots[2]->color, Color::white) << "highlighted at once";
    EXPECT_TRUE(announced.empty()) << "jumping raises no event";

    // Setting up again with fewer pages must put away the third node and dot, which the first
    // setup had in use.
    scroll->SetupScroll(2);
    EXPECT_FALSE(scroll->nodes[2]->gameObject()->activeSelf());
    EXPECT_TRUE(scroll->nodes[1]->gameObject()->activeSelf());
    EXPECT_FALSE(dots->dots[2]->gameObject()->activeSelf());
}

TEST_F(UIScrollTest, DragPastTheMiddleAnnouncesThePageBeforeTheFingerLifts) {
    scroll->SetupScroll(3);
    scroll->SetPositionOnPage(0);
    // The content is 3000 wide in a view of 1000, which leaves 2000 to scroll. Moving from 900 to
    // 700 is 200 / 2000 = 0.1, and reaching 380 is 520 / 2000 = 0.26.
    Begin(900);
    DragTo(700);  // 0.1 of the way: still page 0
    EXPECT_TRUE(announced.empty());
    DragTo(380);  // 0.26 > 0.25
    EXPECT_EQ(announced, (std::vector<int>{1}));
    EXPECT_EQ(scroll->currentPage, 1);
    DragTo(100);  // 0.4: one step per event at most, and no further
    EXPECT_EQ(announced, (std::vector<int>{1}));
    // (900 - 500) / 2000 = 0.2, so the page goes back to 0 within the same drag, and that is
    // announced too.
    DragTo(500);  // back below 0.25
    EXPECT_EQ(announced, (std::vector<int>{1, 0}));
    Run(0.3f);
    EXPECT_EQ(dots->dots[0]->color, Color::white) << "the dot follows in 0.2 s";
}

TEST_F(UIScrollTest, FlingsTurnThePageAndTheSnapLandsOnIt) {
    struct Case {
        const char* what;
        float startX, endX, velocity;
        std::vector<int> announced;
        int page;
        float position;
    };
    // The 50 pixel swipes cover only 0.025 of the way, far below 0.25, so speed alone decides:
    // -1000 turns the page and -500 does not. In the last case the drag reaches 0.3 and announces
    // 1, then the fling adds 2.
    const std::vector<Case> cases = {
        {"short fast swipe left turns to page 1", 900, 850, -1000, {1}, 1, 0.5f},
        {"fast swipe right on page 0 stays", 900, 880, 1000, {}, 0, 0},
        {"slow swipe snaps back", 900, 850, -500, {}, 0, 0},
        {"a drag that announced 1 and flings on announces 2", 900, 300, -1200, {1, 2}, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        announced.clear();
        // An earlier case can end on page 1 or 2, so the pager is set up again and put back on
        // page 0.
        scroll->SetupScroll(3);
        scroll->SetPositionOnPage(0);
        Begin(c.startX);
        DragTo(c.endX);
        End(c.endX, c.velocity);
        EXPECT_EQ(announced, c.announced);
        EXPECT_EQ(scroll->currentPage, c.page);
        // Cases that stay on page 0 snap as well, since the drag has moved the content off its
        // place.
        EXPECT_TRUE(scroll->IsSnapping());
        Run(0.4f);
        EXPECT_FALSE(scroll->IsSnapping());
        EXPECT_NEAR(scroll->horizontalNormalizedPosition(), c.position, 1e-3f);
    }
}

TEST_F(UIScrollTest, OverscrollStartsNoSnapAndANewDragStopsOne) {
    scroll->SetupScroll(3);
    scroll->SetPositionOnPage(0);
    Begin(300);
    DragTo(500);  // pulled right past the first page
    // Only the sign is checked, so the test does not depend on how strongly the pager resists the
    // pull.
    EXPECT_LT(scroll->horizontalNormalizedPosition(), 0);
    End(500, 2000);
    EXPECT_FALSE(scroll->IsSnapping()) << "the elastic return applies";
    EXPECT_TRUE(announced.empty());
    Run(1);
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0, 1e-3f);

    Begin(900);
    DragTo(850);
    End(850, -1000);
    // Stops part way through the snap. The assertion after it makes sure there is still a snap to
    // interrupt.
    Run(0.1f);
    ASSERT_TRUE(scroll->IsSnapping());
    float x = scroll->horizontalNormalizedPosition();
    // A new drag begins without moving, so any later change of position could come only from a
    // snap or leftover speed.
    Begin(500);
    EXPECT_FALSE(scroll->IsSnapping());
    Run(0.2f);
    EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), x) << "stopped where it was";
}

TEST_F(UIScrollTest, OnePageHasNoPagingAndNoDivisionByZero) {
    scroll->SetupScroll(1);
    // The spacing of 1 / (pages - 1) has no value for a single page, so 0 is expected instead.
    EXPECT_EQ(scroll->nodesnPosOffset, 0);
    EXPECT_EQ(scroll->nodesNPosX, (std::vector<float>{0}));
    scroll->SetPositionOnPage(0);
    Begin(900);
    DragTo(400);
    // Three times the speed that turns a page elsewhere, yet there is no neighbour to turn to.
    End(400, -3000);
    EXPECT_TRUE(announced.empty());
    EXPECT_EQ(scroll->currentPage, 0);
    Run(1);
    // With one page the content is as wide as the view and there is no range to normalize over, so
    // the position is compared in canvas units.
    EXPECT_NEAR(scroll->content->anchoredPosition().x, 0, 1) << "back at the only page";

    // With no pages at all, a request for page 2 has to end at 0 and even the first node is
    // hidden.
    scroll->SetupScroll(0);
    scroll->SetPositionOnPage(2);
    EXPECT_EQ(scroll->currentPage, 0);
    EXPECT_FALSE(scroll->nodes[0]->gameObject()->activeSelf());
}

}  // namespace
