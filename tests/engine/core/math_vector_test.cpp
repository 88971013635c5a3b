// Vector2 and Vector3: normalising edge, angles, projections, moves and smooth damp steps.
#include "engine/core/vector2.h"
#include "engine/core/vector3.h"

#include <gtest/gtest.h>

using engine::Mathf;
using engine::Vector2;
using engine::Vector3;

namespace {

// Compares each component within an absolute tolerance that the caller can set, which the vectors'
// own approximate == does not offer. Larger values such as velocities pass a looser one.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tol = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}

// Very short vectors normalise to zero instead of being divided by a tiny length. The rows place
// the cutoff between 9e-6 and 1.1e-5, and Vector2 must agree with Vector3.
TEST(Vector, NormalizedIsZeroAtOrBelowTheThreshold) {
    struct Case {
        float length;
        bool unit;
    };
    const Case cases[] = {
        {1e-6f, false}, {9e-6f, false}, {1.1e-5f, true}, {1e-3f, true}, {5.0f, true}};
    for (const Case& c : cases) {
        // (0.6, 0, 0.8) has length 1, so scaling it gives a vector of exactly the wanted length,
        // up to rounding.
        Vector3 v = Vector3{0.6f, 0.0f, 0.8f} * c.length;
        Vector3 n = v.normalized();
        Vector2 n2 = Vector2{0.6f * c.length, 0.8f * c.length}.normalized();
        if (c.unit) {
            EXPECT_NEAR(n.magnitude(), 1.0f, 1e-5f) << c.length;
            ExpectNear(n, {0.6f, 0.0f, 0.8f});
            EXPECT_NEAR(n2.magnitude(), 1.0f, 1e-5f) << c.length;
        } else {
            EXPECT_EQ(n.sqrMagnitude(), 0.0f) << c.length;
            EXPECT_EQ(n2.sqrMagnitude(), 0.0f) << c.length;
        }
    }
    Vector3 v{3.0f, 0.0f, 4.0f};
    // Normalize changes the vector in place, while normalized() above returns a new one.
    v.Normalize();
    ExpectNear(v, {0.6f, 0.0f, 0.8f});
}

// Differences of 9e-6 count as equal and 2e-5 as different. EXPECT_EQ on whole vectors therefore
// forgives small rounding; a check that must be exact has to compare single floats.
TEST(Vector, EqualityIsApproximate) {
    EXPECT_EQ((Vector3{1.0f, 2.0f, 3.0f}), (Vector3{1.0f, 2.0f, 3.000009f}));
    EXPECT_NE((Vector3{1.0f, 2.0f, 3.0f}), (Vector3{1.0f, 2.0f, 3.00002f}));
    EXPECT_EQ((Vector2{1.0f, 2.0f}), (Vector2{1.000009f, 2.0f}));
    EXPECT_NE((Vector2{1.0f, 2.0f}), (Vector2{1.0f, 2.00002f}));
}

TEST(Vector, ArithmeticIndexingAndConversions) {
    Vector3 a{1.0f, 2.0f, 3.0f};
    // By parts: (2, 4, 6) - (1, 1, 1) + (0.5, 1, 1.5) = (1.5, 4, 6.5).
    Vector3 b = 2.0f * a - Vector3::one + a / 2.0f;
    ExpectNear(b, {1.5f, 4.0f, 6.5f});
    b += a;
    b *= 2.0f;
    ExpectNear(b, {5.0f, 12.0f, 19.0f});
    EXPECT_EQ(a[0], 1.0f);
    EXPECT_EQ(a[2], 3.0f);
    // Writing through the index must reach the named field, so the non-const operator has to
    // return a reference.
    a[1] = 7.0f;
    EXPECT_EQ(a.y, 7.0f);
    // Narrowing to Vector2 drops z, and widening a Vector2 sets z to 0.
    Vector2 flat = a;
    EXPECT_EQ(flat.x, 1.0f);
    EXPECT_EQ(flat.y, 7.0f);
    Vector3 lifted = Vector2{4.0f, 5.0f};
    ExpectNear(lifted, {4.0f, 5.0f, 0.0f});
}

// The products follow the cycle right, up, forward. Swapping the operands of any of them would
// negate the result, so this pins both the axis layout and the sign.
TEST(Vector, CrossIsLeftHandedAndConstantsPoint) {
    ExpectNear(Vector3::Cross(Vector3::right, Vector3::up), Vector3::forward);
    ExpectNear(Vector3::Cross(Vector3::up, Vector3::forward), Vector3::right);
    ExpectNear(Vector3::Cross(Vector3::forward, Vector3::right), Vector3::up);
    ExpectNear(Vector3::left + Vector3::down + Vector3::back, -Vector3::one);
}

TEST(Vector, AngleAndSignedAngle) {
    struct Case {
        Vector3 from, to, axis;
        float angle, signedAngle;
    };
    // Swapping from and to, or reversing the axis, flips the sign but not the plain angle. Exactly
    // opposite vectors have a zero cross product to take a sign from, and the expected answer is
    // +180. A zero or nearly zero vector has no direction and gives 0.
    const Case cases[] = {
        {Vector3::forward, Vector3::right, Vector3::up, 90.0f, 90.0f},
        {Vector3::right, Vector3::forward, Vector3::up, 90.0f, -90.0f},
        {Vector3::forward, Vector3::back, Vector3::up, 180.0f, 180.0f},
        {{1, 0, 0}, {1, 1, 0}, Vector3::forward, 45.0f, 45.0f},
        {{1, 0, 0}, {1, 1, 0}, Vector3::back, 45.0f, -45.0f},
        {{2, 0, 0}, {5, 0, 0}, Vector3::up, 0.0f, 0.0f},
        {Vector3::zero, Vector3::up, Vector3::up, 0.0f, 0.0f},
        {{1e-16f, 0, 0}, Vector3::up, Vector3::up, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Vector3::Angle(c.from, c.to), c.angle, 1e-3f);
        EXPECT_NEAR(Vector3::SignedAngle(c.from, c.to, c.axis), c.signedAngle, 1e-3f);
    }
    // In 2D the turn from x towards y is positive, matching a Vector3 turn about forward.
    EXPECT_NEAR(Vector2::Angle({1, 0}, {0, 1}), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector2::SignedAngle({1, 0}, {0, 1}), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector2::SignedAngle({0, 1}, {1, 0}), -90.0f, 1e-4f);
    EXPECT_NEAR(Vector2::SignedAngle({1, 0}, {-1, 0}), 180.0f, 1e-4f);
    // From 45 degrees down to -45 degrees is a turn of -90.
    EXPECT_NEAR(Vector2::SignedAngle({1, 1}, {1, -1}), -90.0f, 1e-4f);
    EXPECT_EQ(Vector2::Angle(Vector2::zero, {1, 0}), 0.0f);
}

TEST(Vector, ProjectionsAndReflection) {
    Vector3 v{3.0f, 4.0f, 5.0f};
    // The length of the vector projected onto must not matter: (0, 2, 0) still gives just the y
    // part of v.
    ExpectNear(Vector3::Project(v, {0.0f, 2.0f, 0.0f}), {0.0f, 4.0f, 0.0f});
    // dot(v, n) / dot(n, n) = 7 / 2 = 3.5, then times (1, 1, 0).
    ExpectNear(Vector3::Project(v, {1.0f, 1.0f, 0.0f}), {3.5f, 3.5f, 0.0f});
    // There is no direction to project onto, so the result is zero rather than a division by zero.
    ExpectNear(Vector3::Project(v, Vector3::zero), Vector3::zero);
    ExpectNear(Vector3::ProjectOnPlane(v, {0.0f, 3.0f, 0.0f}), {3.0f, 0.0f, 5.0f});
    // v - 2 dot(v, n) n with dot = -1 adds 2 to y, turning -1 into 1.
    ExpectNear(Vector3::Reflect({1.0f, -1.0f, 0.0f}, Vector3::up), {1.0f, 1.0f, 0.0f});
    Vector2 r = Vector2::Reflect({2.0f, -3.0f}, Vector2::up);
    EXPECT_FLOAT_EQ(r.x, 2.0f);
    EXPECT_FLOAT_EQ(r.y, 3.0f);
    // A quarter turn counterclockwise, (x, y) to (-y, x).
    Vector2 p = Vector2::Perpendicular({2.0f, 1.0f});
    EXPECT_FLOAT_EQ(p.x, -1.0f);
    EXPECT_FLOAT_EQ(p.y, 2.0f);
    ExpectNear(Vector3::Scale({1, 2, 3}, {4, 5, 6}), {4, 10, 18});
    ExpectNear(Vector3::Min({1, 5, 3}, {4, 2, 6}), {1, 2, 3});
    ExpectNear(Vector3::Max({1, 5, 3}, {4, 2, 6}), {4, 5, 6});
}

TEST(Vector, LerpMoveTowardsAndClampMagnitude) {
    Vector3 a{0, 0, 0}, b{10, 0, 0};
    ExpectNear(Vector3::Lerp(a, b, 0.3f), {3, 0, 0});
    ExpectNear(Vector3::Lerp(a, b, 1.7f), {10, 0, 0});
    ExpectNear(Vector3::LerpUnclamped(a, b, 1.7f), {17, 0, 0});
    ExpectNear(Vector3::LerpUnclamped(a, b, -0.5f), {-5, 0, 0});
    // The target is 5 away, so a step of 2.5 covers half the way. A step equal to or longer than
    // the distance lands on the target and does not pass it.
    ExpectNear(Vector3::MoveTowards(a, {3, 4, 0}, 2.5f), {1.5f, 2.0f, 0});
    ExpectNear(Vector3::MoveTowards(a, {3, 4, 0}, 5.0f), {3, 4, 0});
    ExpectNear(Vector3::MoveTowards(a, {3, 4, 0}, 50.0f), {3, 4, 0});
    // Shortening keeps the direction: length 5 cut to 2.5 halves both parts. A vector already
    // under the limit is returned as it is.
    ExpectNear(Vector3::ClampMagnitude({3, 4, 0}, 2.5f), {1.5f, 2.0f, 0});
    ExpectNear(Vector3::ClampMagnitude({3, 4, 0}, 6.0f), {3, 4, 0});
    EXPECT_FLOAT_EQ(Vector3::Distance({1, 1, 1}, {4, 5, 1}), 5.0f);
    Vector2 m = Vector2::MoveTowards({0, 0}, {0, -10}, 4.0f);
    EXPECT_FLOAT_EQ(m.y, -4.0f);
    EXPECT_FLOAT_EQ(Vector2::ClampMagnitude({0, 9}, 3.0f).y, 3.0f);
}

TEST(Vector, SlerpAndRotateTowardsTurnAndBlendLength) {
    // Direction and length are blended separately: halfway through the 90 degree turn, and halfway
    // from length 1 to length 3, which is 2.
    ExpectNear(Vector3::Slerp(Vector3::forward, Vector3::right * 3.0f, 0.5f),
               Vector3{0.70710678f, 0.0f, 0.70710678f} * 2.0f);
    ExpectNear(Vector3::Slerp(Vector3::forward, Vector3::right, 2.0f), Vector3::right);
    // Opposite vectors still turn through a perpendicular and keep unit length.
    Vector3 half = Vector3::Slerp(Vector3::forward, Vector3::back, 0.5f);
    // Infinitely many perpendiculars would do for opposite vectors, so the checks ask for unit
    // length and a right angle without fixing which one is picked.
    EXPECT_NEAR(half.magnitude(), 1.0f, 1e-5f);
    EXPECT_NEAR(Vector3::Dot(half, Vector3::forward), 0.0f, 1e-5f);

    // The turn limit is in radians and the length limit is separate: 30 degrees of the 90, and 1 +
    // 0.5 = 1.5 of the way up to length 2.
    Vector3 turned = Vector3::RotateTowards(Vector3::forward, Vector3::right * 2.0f,
                                            30.0f * Mathf::Deg2Rad, 0.5f);
    EXPECT_NEAR(Vector3::Angle(Vector3::forward, turned), 30.0f, 1e-3f);
    EXPECT_NEAR(turned.magnitude(), 1.5f, 1e-5f);
    // Both limits exceed what is left, 10 radians against about 1.57 and 10 against a length gap
    // of 1, so the target is reached.
    ExpectNear(Vector3::RotateTowards(Vector3::forward, Vector3::right * 2.0f, 10.0f, 10.0f),
               Vector3::right * 2.0f);
}

// Same numbers as the scalar spring: smoothTime 0.3, dt 0.02, k = 0.875332; a vector spring
// at rest moves along the line to the target by exactly the scalar step.
TEST(Vector, SmoothDampMatchesTheScalarStepsAlongTheLine) {
    // dir has unit length, so the target is exactly 10 away and each scalar result just scales
    // dir.
    const Vector3 dir{0.6f, 0.0f, 0.8f};
    Vector3 velocity;
    Vector3 out =
        Vector3::SmoothDamp(Vector3::zero, dir * 10.0f, velocity, 0.3f, Mathf::Infinity, 0.02f);
    ExpectNear(out, dir * 0.0795709f);
    ExpectNear(velocity, dir * 7.780729f, 1e-4f);

    // The speed cap rescales the change to length maxSpeed smoothTime = 0.3.
    velocity = Vector3::zero;
    // Velocity is both input and output, so it had to be zeroed after the first call left it near
    // 7.78. The cap limits the length of the whole change, not each axis, which keeps the motion
    // on the line.
    out = Vector3::SmoothDamp(Vector3::zero, dir * 10.0f, velocity, 0.3f, 1.0f, 0.02f);
    ExpectNear(out, dir * 0.0023871f, 1e-6f);
    ExpectNear(velocity, dir * 0.2334219f, 1e-5f);

    Vector2 velocity2;
    // (6, 8) is 10 along (0.6, 0.8), so the 2D version must repeat the same scalar step.
    Vector2 out2 =
        Vector2::SmoothDamp(Vector2::zero, {6.0f, 8.0f}, velocity2, 0.3f, Mathf::Infinity, 0.02f);
    EXPECT_NEAR(out2.x, 0.6f * 0.0795709f, 1e-5f);
    EXPECT_NEAR(out2.y, 0.8f * 0.0795709f, 1e-5f);
    EXPECT_NEAR(velocity2.y, 0.8f * 7.780729f, 1e-4f);
}

TEST(Vector, SmoothDampStopsAtTheTargetInsteadOfPassingIt) {
    // 9.99 moving at 5 would land at 10.0776, past 10.
    Vector3 velocity{5.0f, 0.0f, 0.0f};
    Vector3 out = Vector3::SmoothDamp({9.99f, 0.0f, 0.0f}, {10.0f, 0.0f, 0.0f}, velocity, 0.3f,
                                      Mathf::Infinity, 0.02f);
    // Exact comparison on a single float: the step has to return the target itself and drop the
    // velocity, otherwise the next step would carry on past it.
    EXPECT_EQ(out.x, 10.0f);
    EXPECT_EQ(velocity.sqrMagnitude(), 0.0f);

    // The same stop, approached from above the target with a negative velocity.
    Vector2 velocity2{0.0f, -5.0f};
    Vector2 out2 =
        Vector2::SmoothDamp({0.0f, 0.01f}, Vector2::zero, velocity2, 0.3f, Mathf::Infinity, 0.02f);
    EXPECT_EQ(out2.y, 0.0f);
    EXPECT_EQ(velocity2.sqrMagnitude(), 0.0f);

    // Moving sideways past the target is not an overshoot along the line to it.
    velocity = Vector3{0.0f, 0.0f, 5.0f};
    out = Vector3::SmoothDamp(Vector3::zero, {10.0f, 0.0f, 0.0f}, velocity, 0.3f, Mathf::Infinity,
                              0.02f);
    // Had the guard fired, the result would be the target with z = 0. Instead z gains from the
    // sideways speed while x is still short of 10.
    EXPECT_GT(out.z, 0.0f);
    EXPECT_LT(out.x, 10.0f);
}

}  // namespace
