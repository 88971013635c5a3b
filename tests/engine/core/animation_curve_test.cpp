// AnimationCurve: Hermite segments against hand values, held and clamped ends, key editing.
#include "engine/core/animation_curve.h"

#include <gtest/gtest.h>

#include <limits>

using engine::AnimationCurve;
using engine::Keyframe;

namespace {

// Keys (0, 0, out 2) and (2, 4, in -1), d = 2. The left key's in-slope and the right key's
// out-slope are wild so that using the wrong side shows.
// At t = 0.5, s = 0.25: h00 = 0.84375, h10 = 0.140625, h01 = 0.15625, h11 = -0.046875,
// v = 0.140625 * 2 * 2 + 0.15625 * 4 + (-0.046875) * 2 * (-1) = 1.28125.
// At t = 1, s = 0.5: h10 = 0.125, h01 = 0.5, h11 = -0.125 -> v = 0.5 + 2 + 0.25 = 2.75.
// At t = 1.5, s = 0.75: h10 = 0.046875, h01 = 0.84375, h11 = -0.140625
//   -> v = 0.1875 + 3.375 + 0.28125 = 3.84375.
TEST(AnimationCurve, HermiteSegmentMatchesHandValues) {
    AnimationCurve curve{Keyframe(0.0f, 0.0f, 100.0f, 2.0f), Keyframe(2.0f, 4.0f, -1.0f, -100.0f)};
    struct Case {
        float t, v;
    };
    const Case cases[] = {
        {0.0f, 0.0f}, {0.5f, 1.28125f}, {1.0f, 2.75f}, {1.5f, 3.84375f}, {2.0f, 4.0f}};
    for (const Case& c : cases) EXPECT_NEAR(curve.Evaluate(c.t), c.v, 1e-5f) << c.t;
}

TEST(AnimationCurve, PicksTheSegmentAroundT) {
    // Flat tangents: midway through each segment is the average of its ends.
    AnimationCurve curve{Keyframe(3.0f, 30.0f), Keyframe(0.0f, 0.0f), Keyframe(1.0f, 10.0f)};
    ASSERT_EQ(curve.length(), 3);
    EXPECT_EQ(curve.keys[0].time, 0.0f);
    EXPECT_EQ(curve.keys[2].time, 3.0f);
    EXPECT_NEAR(curve.Evaluate(0.5f), 5.0f, 1e-5f);
    EXPECT_NEAR(curve.Evaluate(2.0f), 20.0f, 1e-5f);
    EXPECT_NEAR(curve.Evaluate(1.0f), 10.0f, 1e-5f);
    // Flat ends ease: a quarter of the way in is smoothstep(0.25) = 0.15625 of the rise.
    EXPECT_NEAR(curve.Evaluate(1.5f), 10.0f + 20.0f * 0.15625f, 1e-4f);
}

TEST(AnimationCurve, InfiniteTangentHoldsTheLeftValue) {
    const float inf = std::numeric_limits<float>::infinity();
    AnimationCurve stepOut{Keyframe(0.0f, 1.0f, 0.0f, inf), Keyframe(1.0f, 5.0f)};
    AnimationCurve stepIn{Keyframe(0.0f, 1.0f), Keyframe(1.0f, 5.0f, -inf, 0.0f)};
    for (float t : {0.0f, 0.3f, 0.999f}) {
        EXPECT_EQ(stepOut.Evaluate(t), 1.0f) << t;
        EXPECT_EQ(stepIn.Evaluate(t), 1.0f) << t;
    }
    EXPECT_EQ(stepOut.Evaluate(1.0f), 5.0f);
    EXPECT_EQ(stepOut.Evaluate(2.0f), 5.0f);
}

TEST(AnimationCurve, ClampsOutsideAndHandlesFewKeys) {
    AnimationCurve curve = AnimationCurve::Linear(1.0f, 2.0f, 3.0f, 6.0f);
    EXPECT_EQ(curve.Evaluate(-10.0f), 2.0f);
    EXPECT_EQ(curve.Evaluate(0.999f), 2.0f);
    EXPECT_EQ(curve.Evaluate(3.5f), 6.0f);
    EXPECT_EQ(curve.Evaluate(1e9f), 6.0f);

    AnimationCurve single{Keyframe(2.0f, 7.0f, 3.0f, 3.0f)};
    for (float t : {-5.0f, 2.0f, 9.0f}) EXPECT_EQ(single.Evaluate(t), 7.0f);

    AnimationCurve empty;
    EXPECT_EQ(empty.Evaluate(0.0f), 0.0f);
    EXPECT_EQ(empty.Evaluate(3.0f), 0.0f);
    EXPECT_EQ(empty.length(), 0);
}

TEST(AnimationCurve, PresetsLinearEaseAndConstant) {
    // Slope tangents make the Hermite segment an exact straight line.
    AnimationCurve line = AnimationCurve::Linear(1.0f, 2.0f, 3.0f, 6.0f);
    EXPECT_EQ(line.keys[0].outTangent, 2.0f);
    EXPECT_EQ(line.keys[1].inTangent, 2.0f);
    for (float t : {1.25f, 1.5f, 2.0f, 2.9f}) EXPECT_NEAR(line.Evaluate(t), 2.0f * t, 1e-5f) << t;

    AnimationCurve ease = AnimationCurve::EaseInOut(0.0f, 0.0f, 2.0f, 10.0f);
    EXPECT_NEAR(ease.Evaluate(0.5f), 10.0f * 0.15625f, 1e-4f);
    EXPECT_NEAR(ease.Evaluate(1.0f), 5.0f, 1e-5f);

    AnimationCurve flat = AnimationCurve::Constant(0.0f, 4.0f, 3.5f);
    for (float t : {-1.0f, 0.0f, 1.7f, 4.0f, 8.0f}) EXPECT_EQ(flat.Evaluate(t), 3.5f);
}

TEST(AnimationCurve, AddMoveAndRemoveKeysStaySorted) {
    AnimationCurve curve;
    EXPECT_EQ(curve.AddKey(1.0f, 10.0f), 0);
    EXPECT_EQ(curve.AddKey(3.0f, 30.0f), 1);
    EXPECT_EQ(curve.AddKey(2.0f, 20.0f), 1);
    EXPECT_EQ(curve.AddKey(Keyframe(0.0f, 0.0f, 1.0f, 1.0f)), 0);
    EXPECT_EQ(curve.AddKey(2.0f, 99.0f), -1);  // a key is already there
    ASSERT_EQ(curve.length(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(curve.keys[i].time, static_cast<float>(i));
    EXPECT_EQ(curve.keys[2].value, 20.0f);
    EXPECT_EQ(curve.keys[2].inTangent, 0.0f);

    EXPECT_EQ(curve.MoveKey(0, Keyframe(2.5f, 25.0f)), 2);
    EXPECT_EQ(curve.keys[0].time, 1.0f);
    EXPECT_EQ(curve.MoveKey(0, Keyframe(3.0f, 0.0f)), -1);
    EXPECT_EQ(curve.MoveKey(7, Keyframe(9.0f, 0.0f)), -1);
    curve.RemoveKey(1);
    ASSERT_EQ(curve.length(), 3);
    EXPECT_EQ(curve.keys[1].time, 2.5f);
}

}  // namespace
