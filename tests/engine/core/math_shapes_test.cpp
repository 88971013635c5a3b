// Rect, Bounds and Vector4: edges, containment, growth and ray hits.
#include "engine/core/bounds.h"
#include "engine/core/rect.h"
#include "engine/core/vector4.h"

#include <gtest/gtest.h>

using engine::Bounds;
using engine::Rect;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

namespace {

// The constructor takes x, y, width and height, so (1, 2, 4, 6) has its far corner at (5, 8).
// MinMaxRect takes the two corners instead and must build an equal rect.
TEST(Rect, AccessorsAndEdgeSetters) {
    Rect r(1, 2, 4, 6);
    EXPECT_EQ(r.xMax(), 5.0f);
    EXPECT_EQ(r.yMax(), 8.0f);
    EXPECT_EQ(r.center(), (Vector2{3, 5}));
    EXPECT_EQ(r.min(), (Vector2{1, 2}));
    EXPECT_EQ(r.max(), (Vector2{5, 8}));
    EXPECT_EQ(r.size(), (Vector2{4, 6}));
    EXPECT_EQ(r.position(), (Vector2{1, 2}));
    EXPECT_EQ(Rect::MinMaxRect(1, 2, 5, 8), r);
    EXPECT_NE(Rect(1, 2, 4, 7), r);

    r.SetXMin(0);  // the right edge stays at 5
    EXPECT_EQ(r, Rect(0, 2, 5, 6));
    // Moving one edge keeps the opposite one: y stays 2, so the height becomes 10 - 2 = 8.
    r.SetYMax(10);
    EXPECT_EQ(r, Rect(0, 2, 5, 8));
    // Centring moves the rect without resizing it: x = 0 - 5 / 2 = -2.5 and y = 0 - 8 / 2 = -4.
    r.SetCenter({0, 0});
    EXPECT_EQ(r, Rect(-2.5f, -4, 5, 8));
}

// The low edges belong to the rect and the high edges do not, so a point on the border between two
// adjoining rects is inside just one of them.
TEST(Rect, ContainsIsHalfOpenAndTouchingRectsDoNotOverlap) {
    Rect r(0, 0, 2, 1);
    struct Case {
        Vector2 p;
        bool inside;
    };
    const Case cases[] = {{{0, 0}, true},  {{1, 0.5f}, true},       {{2, 0.5f}, false},
                          {{1, 1}, false}, {{-0.01f, 0.5f}, false}, {{1.99f, 0.99f}, true}};
    for (const Case& c : cases) EXPECT_EQ(r.Contains(c.p), c.inside) << c.p.x << "," << c.p.y;

    EXPECT_TRUE(r.Overlaps(Rect(1, 0.5f, 5, 5)));
    EXPECT_TRUE(r.Overlaps(Rect(0.5f, 0.25f, 0.5f, 0.5f)));  // inside
    EXPECT_FALSE(r.Overlaps(Rect(2, 0, 1, 1)));              // touching edge
    // The x ranges coincide, but y runs 3 to 4 against 0 to 1. A gap on one axis is enough to rule
    // out an overlap.
    EXPECT_FALSE(r.Overlaps(Rect(0, 3, 2, 1)));
}

// The constructor takes a centre and a full size, while extents holds half the size: centre (1, 2,
// 3) with size (2, 4, 6) runs from (0, 0, 0) to (2, 4, 6).
TEST(Bounds, SizeMinMaxAndContains) {
    Bounds b({1, 2, 3}, {2, 4, 6});
    EXPECT_EQ(b.extents, (Vector3{1, 2, 3}));
    EXPECT_EQ(b.size(), (Vector3{2, 4, 6}));
    EXPECT_EQ(b.min(), (Vector3{0, 0, 0}));
    EXPECT_EQ(b.max(), (Vector3{2, 4, 6}));
    EXPECT_TRUE(b.Contains({0, 0, 0}));  // faces count
    EXPECT_TRUE(b.Contains({1, 3, 5}));
    EXPECT_FALSE(b.Contains({1, 3, 6.01f}));
    b.SetMinMax({-1, -1, -1}, {3, 1, 1});
    // The centre is the midpoint and the extents half the span: on x, (-1 + 3) / 2 = 1 and (3 + 1)
    // / 2 = 2.
    EXPECT_EQ(b.center, (Vector3{1, 0, 0}));
    EXPECT_EQ(b.extents, (Vector3{2, 1, 1}));
}

// Each step works on the box left by the one before, so the order of the calls matters to the
// expected corners.
TEST(Bounds, EncapsulateAndExpandGrow) {
    Bounds b(Vector3::zero, {2, 2, 2});
    // Just the face that falls short moves: max.x goes from 1 to 3 and the other five faces stay
    // put.
    b.Encapsulate(Vector3{3, 0, 0});
    EXPECT_EQ(b.min(), (Vector3{-1, -1, -1}));
    EXPECT_EQ(b.max(), (Vector3{3, 1, 1}));
    b.Encapsulate(Vector3{0, 0, 0});  // already inside: unchanged
    EXPECT_EQ(b.max(), (Vector3{3, 1, 1}));
    // The added box reaches y = 5 + 0.5 = 5.5; on the other axes it already fits inside.
    b.Encapsulate(Bounds({0, 5, 0}, {1, 1, 1}));
    EXPECT_EQ(b.max(), (Vector3{3, 5.5f, 1}));
    EXPECT_EQ(b.min(), (Vector3{-1, -1, -1}));
    b.Expand(2.0f);  // the size grows by 2, each face moves out by 1
    EXPECT_EQ(b.min(), (Vector3{-2, -2, -2}));
    EXPECT_EQ(b.max(), (Vector3{4, 6.5f, 2}));
}

// Unlike Rect::Overlaps, boxes that merely touch do intersect here.
TEST(Bounds, IntersectsClosestPointAndDistance) {
    Bounds b(Vector3::zero, {2, 2, 2});
    EXPECT_TRUE(b.Intersects(Bounds({1.5f, 0, 0}, {1, 1, 1})));
    EXPECT_TRUE(b.Intersects(Bounds({2, 0, 0}, {2, 2, 2})));  // touching
    // On z the centres are 2.1 apart and the half sizes add up to 2, so the 0.1 gap separates
    // boxes that touch on x and y.
    EXPECT_FALSE(b.Intersects(Bounds({2, 2, 2.1f}, {2, 2, 2})));
    // Each coordinate is limited to the box separately: 5 drops to 1, 0.5 is kept and -3 rises to
    // -1.
    EXPECT_EQ(b.ClosestPoint({5, 0.5f, -3}), (Vector3{1, 0.5f, -1}));
    EXPECT_EQ(b.ClosestPoint({0.2f, 0.3f, 0.4f}), (Vector3{0.2f, 0.3f, 0.4f}));
    // The nearest point is (1, 1, 0), leaving offsets of 3 and 4.
    EXPECT_FLOAT_EQ(b.SqrDistance({4, 5, 0}), 9.0f + 16.0f);
    EXPECT_EQ(b.SqrDistance({0.5f, 0, 0}), 0.0f);
}

TEST(Bounds, IntersectRay) {
    Bounds b({0, 0, 0}, {2, 2, 2});
    struct Case {
        Vector3 origin, direction;
        bool hit;
        float distance;
    };
    // The ray towards (1, -1) comes down to y = 1 only at x = 2, beyond the face at x = 1. The
    // diagonal one enters at (-1, -1, 0), two units along on both axes, which is sqrt(8) = 2.828.
    // A zero direction is a miss even from inside.
    const Case cases[] = {
        {{-5, 0, 0}, {1, 0, 0}, true, 4.0f},
        {{-5, 0, 0}, {7, 0, 0}, true, 4.0f},  // distance is in world units
        {{0, 0, 0}, {0, 1, 0}, true, 0.0f},   // from inside
        {{-5, 0, 0}, {-1, 0, 0}, false, 0},   // pointing away
        {{-5, 2, 0}, {1, 0, 0}, false, 0},    // parallel, above the box
        {{-5, 8, 0}, {1, -1, 0}, false, 0},   // passes beyond the corner
        {{-3, -3, 0}, {1, 1, 0}, true, 2.8284271f},
        {{0, 0, 0}, {0, 0, 0}, false, 0},
    };
    for (const Case& c : cases) {
        // No hit row expects a negative distance, so a hit that fails to write the result shows
        // up.
        float distance = -1.0f;
        EXPECT_EQ(b.IntersectRay(c.origin, c.direction, distance), c.hit)
            << c.origin.x << "," << c.origin.y << " dir " << c.direction.x << "," << c.direction.y;
        // The distance is compared for hits alone; its value after a miss is not pinned down.
        if (c.hit) {
            EXPECT_NEAR(distance, c.distance, 1e-5f);
        }
    }
}

TEST(Vector4, ArithmeticDotLerpAndConversions) {
    Vector4 a{1, 2, 3, 4}, b{4, 3, 2, 1};
    EXPECT_EQ(a + b, (Vector4{5, 5, 5, 5}));
    EXPECT_EQ(a - b, (Vector4{-3, -1, 1, 3}));
    EXPECT_EQ(a * 2.0f, (Vector4{2, 4, 6, 8}));
    EXPECT_EQ(2.0f * a / 4.0f, (Vector4{0.5f, 1, 1.5f, 2}));
    EXPECT_FLOAT_EQ(Vector4::Dot(a, b), 20.0f);
    EXPECT_FLOAT_EQ((Vector4{1, 1, 1, 1}).magnitude(), 2.0f);
    EXPECT_EQ(Vector4::Lerp(a, b, 0.5f), (Vector4{2.5f, 2.5f, 2.5f, 2.5f}));
    // t is clamped to 1, so 7 gives b itself rather than a point beyond it.
    EXPECT_EQ(Vector4::Lerp(a, b, 7.0f), b);
    EXPECT_EQ((Vector4{0, 0, 3, 4}).normalized(), (Vector4{0, 0, 0.6f, 0.8f}));
    // Both conversions are implicit: going up to four components fills w with 0, and coming back
    // down drops w.
    Vector4 fromV3 = Vector3{1, 2, 3};
    EXPECT_EQ(fromV3, (Vector4{1, 2, 3, 0}));
    Vector3 toV3 = a;
    EXPECT_EQ(toV3, (Vector3{1, 2, 3}));
}

}  // namespace
