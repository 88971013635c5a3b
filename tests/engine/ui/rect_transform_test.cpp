// Anchored layout of rect transforms on a scaled canvas at several screen sizes.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "ui_test_support.h"

namespace {

using namespace engine;

class RectTransformTest : public ui_test::CanvasTest {};

// Compares x and y only and ignores z. The tolerance is a hundredth of a pixel, and the text names
// the corner in a failure.
void ExpectNear(Vector3 a, Vector2 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-2f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-2f) << what;
}

TEST_F(RectTransformTest, ScaleFactorBlendsWidthAndHeightLogarithmically) {
    struct Case {
        int w, h;
        // Match 0 takes the width ratio and 1 the height ratio. 720x1280 has the shape of the
        // reference, so both give 0.6667; 1920x1080 gives 1.78 by width and 0.5625 by height.
        float match, scale;
    } cases[] = {
        {1080, 1920, 0, 1},
        {720, 1280, 0, 720.0f / 1080},
        {720, 1280, 1, 0.6667f},
        {1920, 1080, 0, 1920.0f / 1080},
        {1920, 1080, 1, 0.5625f},
        // Half way between log2(16/9) and log2(9/16): the geometric mean, 1.
        {1920, 1080, 0.5f, 1.0f},
    };
    for (const Case& c : cases) {
        SetScreen(c.w, c.h);
        CanvasScaler scaler;
        scaler.referenceResolution = {1080, 1920};
        scaler.matchWidthOrHeight = c.match;
        EXPECT_NEAR(scaler.ComputeScaleFactor({float(c.w), float(c.h)}), c.scale, 1e-3f)
            << c.w << "x" << c.h << " match " << c.match;
    }
}

TEST_F(RectTransformTest, DefaultReferenceResolutionIsTheProjectsPortraitOne) {
    CanvasScaler scaler;
    EXPECT_EQ(scaler.referenceResolution, Vector2(1080, 1920));
}

// A bottom bar stretched across the width, a corner badge pinned top-right, a centred box:
// their screen corners at portrait 1080x1920, 720x1280, and landscape 1920x1080 matched by width
// and by height.
TEST_F(RectTransformTest, AnchoredRectsFollowTheScreen) {
    struct Case {
        int w, h;
        float match;
    } cases[] = {{1080, 1920, 0}, {720, 1280, 0}, {1920, 1080, 0}, {1920, 1080, 1}};
    for (const Case& c : cases) {
        // Each case starts from an empty engine, and the screen size is set before the canvas is
        // made.
        Engine::Reset();
        SetScreen(c.w, c.h);
        RectTransform* canvas = MakeCanvas("Canvas", 0, c.match);
        float s = canvas->gameObject()->GetComponent<Canvas>()->scaleFactor();
        // Landscape matched by width gives a canvas of 1080 by 607.5 units; matched by height it
        // is about 3413 by 1920.
        float W = c.w / s, H = c.h / s;  // canvas size in reference units
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " match " << c.match);
        EXPECT_NEAR(canvas->rect().width, W, 1e-2f);
        EXPECT_NEAR(canvas->rect().height, H, 1e-2f);

        RectTransform* bar = RectTransform::Create("Bar", canvas);
        // The anchors span the full width, so the size delta is added to the parent's width. On
        // the y axis they meet, and 200 is the height itself.
        bar->SetAnchors({0, 0}, {1, 0});
        bar->SetPivot({0.5f, 0});
        bar->SetSizeDelta({-40, 200});  // 20 units of margin each side
        bar->SetAnchoredPosition({0, 30});
        auto b = bar->GetWorldCorners();
        ExpectNear(b[0], Vector2(20 * s, 30 * s), "bar bottom-left");
        // The pivot is on the bottom edge, so the bar runs from 30 up to 30 + 200 = 230 units.
        ExpectNear(b[2], Vector2((W - 20) * s, 230 * s), "bar top-right");
        EXPECT_NEAR(bar->rect().width, W - 40, 1e-2f);

        RectTransform* badge = RectTransform::Create("Badge", canvas);
        badge->SetAnchors({1, 1}, {1, 1});
        // Pivot and anchors share the top-right corner, so the position (-10, -10) is the gap to
        // the screen edges. The far corner lies at 10 + 100 and 10 + 50 units.
        badge->SetPivot({1, 1});
        badge->SetSizeDelta({100, 50});
        badge->SetAnchoredPosition({-10, -10});
        auto g = badge->GetWorldCorners();
        ExpectNear(g[2], Vector2(c.w - 10 * s, c.h - 10 * s), "badge top-right");
        ExpectNear(g[0], Vector2(c.w - 110 * s, c.h - 60 * s), "badge bottom-left");

        RectTransform* box = RectTransform::Create("Box", canvas);
        // Anchors, pivot and position keep their defaults, which centre the box on the canvas.
        box->SetSizeDelta({300, 100});
        auto x = box->GetWorldCorners();
        ExpectNear(x[0], Vector2(c.w / 2.0f - 150 * s, c.h / 2.0f - 50 * s), "box bottom-left");
        ExpectNear(x[1], Vector2(c.w / 2.0f - 150 * s, c.h / 2.0f + 50 * s), "box top-left");
    }
}

TEST_F(RectTransformTest, OffsetsAndSizeWithAnchorsAgreeWithSizeDelta) {
    RectTransform* canvas = MakeCanvas();
    RectTransform* panel = RectTransform::Create("Panel", canvas);
    panel->SetAnchors({0, 0}, {1, 1});
    panel->SetPivot({0.25f, 0.5f});
    // Offsets run from the anchor corners to the rect's corners, so the size delta is their
    // difference: (-30 - 10, -40 - 20) = (-40, -60).
    panel->SetOffsetMin({10, 20});
    panel->SetOffsetMax({-30, -40});
    EXPECT_EQ(panel->offsetMin(), Vector2(10, 20));
    EXPECT_EQ(panel->offsetMax(), Vector2(-30, -40));
    EXPECT_EQ(panel->sizeDelta(), Vector2(-40, -60));
    Rect r = panel->rect();
    EXPECT_NEAR(r.width, 1080 - 40, 1e-3f);
    EXPECT_NEAR(r.height, 1920 - 60, 1e-3f);
    // The rect is measured from the pivot: a quarter of the width 1040 lies to its left, so x is
    // -260.
    EXPECT_NEAR(r.x, -0.25f * r.width, 1e-3f);
    auto c = panel->GetWorldCorners();
    ExpectNear(c[0], Vector2(10, 20), "offset min corner");
    ExpectNear(c[2], Vector2(1050, 1880), "offset max corner");

    // Changes the width alone and leaves the anchors stretched, so the delta becomes 500 - 1080 =
    // -580.
    panel->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 500);
    EXPECT_NEAR(panel->rect().width, 500, 1e-3f);
    EXPECT_NEAR(panel->sizeDelta().x, 500 - 1080, 1e-3f);
}

TEST_F(RectTransformTest, NestedScaleAndTransformMovesReachTheLayout) {
    RectTransform* canvas = MakeCanvas();
    RectTransform* group = MakeRect(canvas, "Group", {100, 0}, {400, 400});
    // The scale applies to the child's offset as well as its size, so its 50 units become 100
    // pixels.
    group->SetLocalScale({2, 2, 1});
    RectTransform* child = MakeRect(group, "Child", {50, 0}, {10, 10});
    auto c = child->GetWorldCorners();
    // Centre of the screen + 100 + 2 * 50; half size 10 after the parent's scale.
    ExpectNear(c[0], Vector2(540 + 200 - 10, 960 - 10), "scaled child");

    // A move through the Transform API becomes the anchored position.
    child->SetPosition({540, 960, 0});
    // The group's centre is at x = 640. The child now stands 100 pixels to its left, which is -50
    // in units scaled by two.
    EXPECT_NEAR(child->anchoredPosition().x, -50, 1e-3f);
    EXPECT_NEAR(child->anchoredPosition().y, 0, 1e-3f);
}

}  // namespace
