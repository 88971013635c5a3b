// Mathf: rounding, angle helpers, wrapping, smooth damp steps, Approximately and noise.
#include "engine/core/mathf.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::Mathf;

namespace {

// Ties go to the even neighbour, on both sides of zero: 2.5 gives 2 while 3.5 gives 4. Other
// values go to the nearest whole number.
TEST(Mathf, RoundHalvesGoToEven) {
    struct Case {
        float in;
        float out;
    };
    const Case cases[] = {{0.5f, 0.0f},  {1.5f, 2.0f},   {2.5f, 2.0f},   {3.5f, 4.0f},
                          {-0.5f, 0.0f}, {-1.5f, -2.0f}, {-2.5f, -2.0f}, {2.4f, 2.0f},
                          {2.6f, 3.0f},  {-2.6f, -3.0f}};
    for (const Case& c : cases) {
        EXPECT_EQ(Mathf::Round(c.in), c.out) << c.in;
        EXPECT_EQ(Mathf::RoundToInt(c.in), static_cast<int>(c.out)) << c.in;
    }
    // -0.0f == 0.0f holds, so the table cannot tell them apart; the sign bit shows that -0.5
    // rounds to negative zero.
    EXPECT_TRUE(std::signbit(Mathf::Round(-0.5f)));
}

TEST(Mathf, FloorCeilSignAndClamp) {
    // Floor goes down rather than towards zero, so -0.5 becomes -1 and not the 0 an integer cast
    // would give.
    EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
    EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
    EXPECT_EQ(Mathf::CeilToInt(1.01f), 2);
    // Zero counts as positive, with either sign bit, so callers cannot use Sign to detect zero.
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-3.0f), -1.0f);
    EXPECT_EQ(Mathf::Clamp(5, 0, 3), 3);
    EXPECT_EQ(Mathf::Clamp(-1.0f, 0.0f, 3.0f), 0.0f);
    EXPECT_EQ(Mathf::Clamp01(1.5f), 1.0f);
    EXPECT_EQ(Mathf::Max({3.0f, -1.0f, 7.0f, 2.0f}), 7.0f);
    EXPECT_EQ(Mathf::Min({3, -1, 7}), -1);
    // An empty list yields 0 instead of reading a first element that does not exist.
    EXPECT_EQ(Mathf::Max(std::initializer_list<float>{}), 0.0f);
}

TEST(Mathf, LerpAndInverseLerp) {
    EXPECT_FLOAT_EQ(Mathf::Lerp(2.0f, 4.0f, 0.25f), 2.5f);
    EXPECT_FLOAT_EQ(Mathf::Lerp(2.0f, 4.0f, 1.5f), 4.0f);
    EXPECT_FLOAT_EQ(Mathf::Lerp(2.0f, 4.0f, -1.0f), 2.0f);
    EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(2.0f, 4.0f, 1.5f), 5.0f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(2.0f, 4.0f, 3.5f), 0.75f);
    // The ends may come in descending order: (3.5 - 4) / (2 - 4) = 0.25.
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(4.0f, 2.0f, 3.5f), 0.25f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(2.0f, 4.0f, 9.0f), 1.0f);
    // Equal ends would divide 0 by 0, so the answer is fixed at 0.
    EXPECT_EQ(Mathf::InverseLerp(3.0f, 3.0f, 3.0f), 0.0f);
}

TEST(Mathf, RepeatAndPingPong) {
    struct Case {
        float t, length, repeat, pingPong;
    };
    // Repeat wraps into 0 up to but not including length, so 3 over 3 is 0 and -1 becomes 2.
    // PingPong climbs to length and comes back, with a period of twice the length: 4 over 3 gives
    // 6 - 4 = 2, and 370 over 360 gives 720 - 370 = 350.
    const Case cases[] = {
        {0.0f, 3.0f, 0.0f, 0.0f},  {1.0f, 3.0f, 1.0f, 1.0f},        {4.0f, 3.0f, 1.0f, 2.0f},
        {-1.0f, 3.0f, 2.0f, 1.0f}, {7.5f, 3.0f, 1.5f, 1.5f},        {3.0f, 3.0f, 0.0f, 3.0f},
        {-4.0f, 3.0f, 2.0f, 2.0f}, {370.0f, 360.0f, 10.0f, 350.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Mathf::Repeat(c.t, c.length), c.repeat, 1e-5f) << c.t << " " << c.length;
        EXPECT_NEAR(Mathf::PingPong(c.t, c.length), c.pingPong, 1e-5f) << c.t << " " << c.length;
    }
}

TEST(Mathf, AngleHelpersTakeTheShortWay) {
    struct Case {
        float a, b;
        float delta;     // DeltaAngle(a, b)
        float lerpHalf;  // LerpAngle(a, b, 0.5)
    };
    // Deltas lie above -180 and up to 180 inclusive, so 190 reads as -170 while a half turn stays
    // +180. LerpAngle adds a part of that delta to a without wrapping the sum: 350 to 10 passes
    // through 360, and -720 to 30 through -705.
    const Case cases[] = {
        {0.0f, 90.0f, 90.0f, 45.0f},     {10.0f, 350.0f, -20.0f, 0.0f},
        {350.0f, 10.0f, 20.0f, 360.0f},  {0.0f, 180.0f, 180.0f, 90.0f},
        {0.0f, 190.0f, -170.0f, -85.0f}, {-720.0f, 30.0f, 30.0f, -705.0f},
        {90.0f, -270.0f, 0.0f, 90.0f},   {45.0f, 45.0f + 540.0f, 180.0f, 135.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Mathf::DeltaAngle(c.a, c.b), c.delta, 1e-4f) << c.a << " -> " << c.b;
        EXPECT_NEAR(Mathf::LerpAngle(c.a, c.b, 0.5f), c.lerpHalf, 1e-4f) << c.a << " -> " << c.b;
        // t is clamped.
        EXPECT_NEAR(Mathf::LerpAngle(c.a, c.b, 2.0f), c.a + c.delta, 1e-4f);
        // A negative t clamps to 0 and gives a back, still unwrapped.
        EXPECT_NEAR(Mathf::LerpAngle(c.a, c.b, -1.0f), c.a, 1e-4f);
    }
}

TEST(Mathf, MoveTowardsAndMoveTowardsAngle) {
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0.0f, -10.0f, 3.0f), -3.0f);
    // Just 1 is left and the step allows 3, so the result stops at the target.
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(9.0f, 10.0f, 3.0f), 10.0f);

    struct Case {
        float current, target, maxDelta, expected;
    };
    // A partial step is counted from current and not wrapped, which is why 0 towards 270 gives -45
    // rather than 315. A step that covers the rest returns target as it was passed in.
    const Case cases[] = {
        {350.0f, 10.0f, 5.0f, 355.0f},  // across 360 the short way
        {10.0f, 350.0f, 5.0f, 5.0f},
        {350.0f, 10.0f, 30.0f, 10.0f},  // close enough: lands on target itself, not 370
        {0.0f, 90.0f, 100.0f, 90.0f},
        {0.0f, 270.0f, 45.0f, -45.0f},  // 270 is reached faster by turning back
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Mathf::MoveTowardsAngle(c.current, c.target, c.maxDelta), c.expected, 1e-4f)
            << c.current << " -> " << c.target;
}

TEST(Mathf, SmoothStepEasesAndClamps) {
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0.0f, 10.0f, 0.5f), 5.0f);
    // The curve is 3t^2 - 2t^3, here 0.1875 - 0.03125 = 0.15625, so the result is 1.5625.
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0.0f, 10.0f, 0.25f), 10.0f * (3 * 0.0625f - 2 * 0.015625f));
    // Clamping has to come before the curve: an unclamped t of 2 would give 12 - 16 = -4, and so
    // -40.
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0.0f, 10.0f, 2.0f), 10.0f);
}

// Hand steps with smoothTime 0.3, dt 0.02: omega = 2 / 0.3 = 6.6667, x = omega dt = 0.13333,
// k = 1 / (1 + x + 0.48 x^2 + 0.235 x^3) = 1 / 1.1424237 = 0.875332.
TEST(Mathf, SmoothDampMatchesHandSteps) {
    // An infinite maximum speed switches the cap off.
    const float inf = Mathf::Infinity;
    // From 0 towards 10 at rest: change = -10, temp = (0 + omega * -10) dt = -1.33333,
    // velocity = (0 - omega temp) k = 8.88889 k = 7.780729, output = 10 + (-10 - 1.33333) k.
    float velocity = 0.0f;
    float out = Mathf::SmoothDamp(0.0f, 10.0f, velocity, 0.3f, inf, 0.02f);
    EXPECT_NEAR(out, 0.0795709f, 1e-5f);
    EXPECT_NEAR(velocity, 7.780729f, 1e-4f);
    // The second step carries the velocity on.
    out = Mathf::SmoothDamp(out, 10.0f, velocity, 0.3f, inf, 0.02f);
    // change = 0.0795709 - 10 = -9.9204291 and temp = (7.780729 - 66.136194) dt = -1.167109, so
    // the output is 10 + (-11.087538) k = 0.29472. Starting from rest again would repeat the
    // first, shorter advance.
    EXPECT_NEAR(out, 0.2947231f, 1e-5f);
    EXPECT_NEAR(velocity, 13.621441f, 1e-3f);

    // Speed cap 1: change is clamped to maxSpeed smoothTime = 0.3 so the aim becomes 0.3;
    // temp = -2 dt = -0.04, velocity = 0.26667 k, output = 0.3 + (-0.34) k.
    velocity = 0.0f;
    out = Mathf::SmoothDamp(0.0f, 10.0f, velocity, 0.3f, 1.0f, 0.02f);
    EXPECT_NEAR(out, 0.0023871f, 1e-6f);
    EXPECT_NEAR(velocity, 0.2334219f, 1e-5f);
}

TEST(Mathf, SmoothDampNeverOvershootsTheTarget) {
    struct Case {
        float current, target, velocity;
    };
    // Each of these would land past the target (e.g. 9.99 moving at 5 reaches 10.0776).
    const Case cases[] = {{9.99f, 10.0f, 5.0f}, {0.01f, 0.0f, -5.0f}, {-4.0f, -4.02f, -9.0f}};
    for (const Case& c : cases) {
        // The call overwrites its velocity argument, so each row works on a copy of the const
        // case.
        float velocity = c.velocity;
        float out = Mathf::SmoothDamp(c.current, c.target, velocity, 0.3f, Mathf::Infinity, 0.02f);
        // Exact equality is intended: an overshoot is replaced by the target itself, not by a
        // value close to it. The rows approach from below, from above and among negative numbers.
        EXPECT_EQ(out, c.target) << c.current;
        EXPECT_EQ(velocity, 0.0f) << c.current;
    }
    // Far from the target the guard leaves the step alone.
    float velocity = 5.0f;
    // The same speed of 5 as in the first row, but with 5 units still to go, so the step must stay
    // short of the target and keep moving.
    float out = Mathf::SmoothDamp(5.0f, 10.0f, velocity, 0.3f, Mathf::Infinity, 0.02f);
    EXPECT_GT(out, 5.0f);
    EXPECT_LT(out, 10.0f);
    EXPECT_GT(velocity, 0.0f);
}

TEST(Mathf, SmoothDampAngleGoesTheShortWay) {
    float velocity = 0.0f;
    // The nearest angle equal to 10 is 370, so the value rises from 350 with a positive velocity
    // instead of falling through 340 degrees.
    float out = Mathf::SmoothDampAngle(350.0f, 10.0f, velocity, 0.3f, Mathf::Infinity, 0.02f);
    // Same step as 0 -> 20 shifted by 350: 20 * 0.00795709 further on.
    EXPECT_NEAR(out, 350.0f + 2.0f * 0.0795709f, 1e-3f);
    EXPECT_GT(velocity, 0.0f);
}

TEST(Mathf, Approximately) {
    struct Case {
        float a, b;
        bool equal;
    };
    // The tolerance scales with the larger magnitude, so a gap of 0.0005 passes at 1000 while 2e-6
    // fails at 1. Near zero that scaled tolerance shrinks to nothing, and the small fixed floor
    // takes over: 1e-44 is within it and 1e-40 is not.
    const Case cases[] = {
        {1.0f, 1.0f, true},          {1.0f, 1.0f + 5e-7f, true}, {1.0f, 1.0f + 2e-6f, false},
        {1000.0f, 1000.0005f, true},  // a millionth of the larger magnitude is 0.001
        {1000.0f, 1000.002f, false}, {0.0f, 1e-44f, true},  // within eight denormals of zero
        {0.0f, 1e-40f, false},       {-1.0f, 1.0f, false},       {0.0f, -0.0f, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Mathf::Approximately(c.a, c.b), c.equal) << c.a << " vs " << c.b;
}

TEST(Mathf, PerlinNoiseIsDeterministicSmoothAndAboutUnitRange) {
    // Exact equality, since the same point must give the same value on every call.
    EXPECT_EQ(Mathf::PerlinNoise(1.3f, 7.7f), Mathf::PerlinNoise(1.3f, 7.7f));
    // At whole-number coordinates gradient noise contributes nothing, which leaves the middle
    // value 0.5.
    EXPECT_FLOAT_EQ(Mathf::PerlinNoise(3.0f, 5.0f), 0.5f);
    float lo = 1.0f, hi = 0.0f;
    for (int i = 0; i < 200; ++i) {
        for (int j = 0; j < 200; ++j) {
            // Starting at -10 and -7 takes the samples across zero, so negative coordinates are
            // covered too. The fractional steps keep the samples from sitting on whole numbers
            // alone.
            float x = i * 0.137f - 10.0f, y = j * 0.211f - 7.0f;
            float n = Mathf::PerlinNoise(x, y);
            lo = Mathf::Min(lo, n);
            hi = Mathf::Max(hi, n);
            // Small steps give small changes.
            EXPECT_NEAR(Mathf::PerlinNoise(x + 0.001f, y), n, 0.01f);
        }
    }
    // The bounds leave a little room outside 0 to 1, so code that needs a strict range has to
    // clamp the result.
    EXPECT_GT(lo, -0.1f);
    EXPECT_LT(hi, 1.1f);
    // It actually varies across most of the range.
    EXPECT_LT(lo, 0.25f);
    // Without these two lower limits on the spread, a constant 0.5 would pass every other check in
    // the test.
    EXPECT_GT(hi, 0.75f);
}

TEST(Mathf, PowersOfTwo) {
    struct Case {
        int value;
        bool isPow;
        int next, closest;
    };
    // Zero and negative values are not powers of two and give 0 from both searches. A tie goes to
    // the larger power: 3 is as near to 2 as to 4, and 6 as near to 4 as to 8. 5 shows the two
    // searches differing, 8 for the next and 4 for the closest.
    const Case cases[] = {{0, false, 0, 0},   {1, true, 1, 1},        {2, true, 2, 2},
                          {3, false, 4, 4},   {5, false, 8, 4},       {6, false, 8, 8},
                          {64, true, 64, 64}, {100, false, 128, 128}, {-4, false, 0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(Mathf::IsPowerOfTwo(c.value), c.isPow) << c.value;
        EXPECT_EQ(Mathf::NextPowerOfTwo(c.value), c.next) << c.value;
        EXPECT_EQ(Mathf::ClosestPowerOfTwo(c.value), c.closest) << c.value;
    }
}

}  // namespace
