// Vector2z: arithmetic, the unguarded normalise, conversions to and from the engine's vectors,
// and its text forms.
#include "kitbag/utils/vector2z.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::Vector2;
using engine::Vector3;
using kitbag::Vector2z;

// Compares with the small rounding tolerance of EXPECT_FLOAT_EQ. NaN compares unequal to
// everything, so the zero-vector test has to use isnan instead.
void ExpectEq(const Vector2z& got, float x, float z) {
    EXPECT_FLOAT_EQ(got.x, x);
    EXPECT_FLOAT_EQ(got.z, z);
}

TEST(Vector2zTest, ConstantsAndArithmetic) {
    ExpectEq(Vector2z::zero, 0, 0);
    ExpectEq(Vector2z::one, 1, 1);
    ExpectEq(Vector2z::up, 0, 1);
    ExpectEq(Vector2z::down, 0, -1);
    ExpectEq(Vector2z::left, -1, 0);
    ExpectEq(Vector2z::right, 1, 0);
    EXPECT_TRUE(std::isinf(Vector2z::positiveInfinity.x) && Vector2z::positiveInfinity.z > 0);
    EXPECT_TRUE(std::isinf(Vector2z::negativeInfinity.z) && Vector2z::negativeInfinity.x < 0);

    const Vector2z a{1, 2}, b{3, -4};
    ExpectEq(a + b, 4, -2);
    ExpectEq(a - b, -2, 6);
    // Products and quotients go component by component: (1 * 3, 2 * -4), and for b / a (3 / 1, -4
    // / 2).
    ExpectEq(a * b, 3, -8);
    ExpectEq(b / a, 3, -2);
    ExpectEq(-a, -1, -2);
    ExpectEq(a * 2, 2, 4);
    ExpectEq(2 * a, 2, 4);
    ExpectEq(b / 2, 1.5f, -2);
    // Dot is 1 * 3 + 2 * -4 = -5. Cross is a.x * b.z - a.z * b.x, here -4 - 6 = -10, and positive
    // from right to up.
    EXPECT_FLOAT_EQ(Vector2z::Dot(a, b), -5);
    EXPECT_FLOAT_EQ(Vector2z::Cross(a, b), -10);
    EXPECT_FLOAT_EQ(Vector2z::Cross(Vector2z::right, Vector2z::up), 1);
    EXPECT_FLOAT_EQ(b.sqrMagnitude(), 25);
    EXPECT_FLOAT_EQ(b.magnitude(), 5);
}

// Factors outside 0..1 run on past the ends: 2 gives twice the way, (20, 40), and -1 the same
// distance backwards. Callers who need to stay between the ends must limit the factor themselves.
TEST(Vector2zTest, LerpIsNotClamped) {
    ExpectEq(Vector2z::Lerp({0, 0}, {10, 20}, 0.5f), 5, 10);
    ExpectEq(Vector2z::Lerp({0, 0}, {10, 20}, 2), 20, 40);
    ExpectEq(Vector2z::Lerp({0, 0}, {10, 20}, -1), -10, -20);
}

TEST(Vector2zTest, NormalisingHasNoGuardForZero) {
    Vector2z v{3, 4};
    ExpectEq(v.normalized(), 0.6f, 0.8f);
    v.Normalize();
    ExpectEq(v, 0.6f, 0.8f);
    // The length is 0, so each component becomes 0 / 0, which is NaN. Callers must rule out a zero
    // vector beforehand.
    const Vector2z n = Vector2z::zero.normalized();
    EXPECT_TRUE(std::isnan(n.x) && std::isnan(n.z));
}

// The second component of a Vector2 becomes z, while a Vector3 loses its y: (1, 2, 3) turns into
// (1, 3). On the way back y is 0, so a height does not survive the round trip.
TEST(Vector2zTest, ConversionsKeepTheHorizontalPlane) {
    Vector2z fromV2 = Vector2{1, 2};
    ExpectEq(fromV2, 1, 2);
    Vector2z fromV3 = Vector3{1, 2, 3};
    ExpectEq(fromV3, 1, 3);
    Vector3 back = Vector2z{5, 6};
    EXPECT_EQ(back, Vector3(5, 0, 6));
}

TEST(Vector2zTest, TextForms) {
    struct Case {
        Vector2z v;
        const char* text;
    };
    const Case cases[] = {
        {{1.25f, -3}, "(1.3, -3.0)"},  // an exact tie goes away from zero
        {{-1.25f, 0.06f}, "(-1.3, 0.1)"},
        {{9.96f, 99.95f}, "(10.0, 99.9)"},  // 99.95f is a little below the tie
        {{0.04f, 0.149f}, "(0.0, 0.1)"},
    };
    // Without a format each component gets one decimal, and rounding may carry into the whole
    // part, as 9.96 to 10.0.
    for (const auto& c : cases) EXPECT_EQ(c.v.ToString(), c.text);
    EXPECT_EQ(Vector2z(1.5f, 2).ToString("F3"), "(1.500, 2.000)");
    EXPECT_EQ(Vector2z(0.1f, 2).ToString("G"), "(0.1, 2)");
    EXPECT_EQ(Vector2z(1.5f, 2).ToString("E2"), "(1.50e+00, 2.00e+00)");
    // An unknown format raises no error and prints plain numbers: 2 appears without decimals,
    // unlike in the default form.
    EXPECT_EQ(Vector2z(1.5f, 2).ToString("bogus"), "(1.5, 2)");
}

}  // namespace
