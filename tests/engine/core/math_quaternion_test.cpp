// Quaternion: Euler convention and round trips, look and from-to rotations, interpolation.
#include "engine/core/quaternion.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::Quaternion;
using engine::Vector3;

namespace {

void ExpectNear(const Vector3& actual, const Vector3& expected, float tol = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}

// Two quaternions are the same rotation when they move the three axes to the same places.
void ExpectSameRotation(const Quaternion& a, const Quaternion& b, float tol = 1e-4f) {
    for (const Vector3& v : {Vector3::right, Vector3::up, Vector3::forward})
        ExpectNear(a * v, b * v, tol);
}

TEST(Quaternion, EulerConventionIsYawPitchRollLeftHanded) {
    ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::forward, Vector3::right);
    ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3::forward, Vector3::down);
    ExpectNear(Quaternion::AngleAxis(90, Vector3::forward) * Vector3::right, Vector3::up);
    ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3::right, Vector3::up);
    // Pitch is applied before yaw: pitch leaves right alone, then yaw turns it to back.
    ExpectNear(Quaternion::Euler(90, 90, 0) * Vector3::right, Vector3::back);
    // Roll is applied before pitch: roll takes right to up, then pitch tips up to forward.
    ExpectNear(Quaternion::Euler(90, 0, 90) * Vector3::right, Vector3::forward);
    ExpectNear(Quaternion::Euler(Vector3{0, -90, 0}) * Vector3::forward, Vector3::left);
}

TEST(Quaternion, EulerEqualsTheProductOfAxisTurns) {
    const float angles[][3] = {{30, 45, 60}, {-20, 200, 10}, {89, -170, 300}, {135, 10, -45}};
    for (const auto& e : angles) {
        Quaternion expected = Quaternion::AngleAxis(e[1], Vector3::up) *
                              Quaternion::AngleAxis(e[0], Vector3::right) *
                              Quaternion::AngleAxis(e[2], Vector3::forward);
        ExpectSameRotation(Quaternion::Euler(e[0], e[1], e[2]), expected);
    }
}

// Every combination below names a rotation; reading its angles back must give angles in range
// that name the same rotation, including pitches at and near straight up and down.
TEST(Quaternion, EulerAnglesRoundTripInEveryOctant) {
    const float pitches[] = {-179.0f, -135.0f, -90.0f, -89.99f, -89.9f, -45.0f, -10.0f, 0.0f,
                             10.0f,   60.0f,   89.9f,  89.97f,  89.99f, 90.0f,  120.0f, 270.0f};
    const float yaws[] = {-135.0f, -45.0f, 0.0f, 30.0f, 100.0f, 190.0f, 280.0f, 359.5f};
    const float rolls[] = {-120.0f, 0.0f, 45.0f, 170.0f, 260.0f};
    for (float x : pitches) {
        for (float y : yaws) {
            for (float z : rolls) {
                SCOPED_TRACE(testing::Message() << "Euler(" << x << ", " << y << ", " << z << ")");
                Quaternion q = Quaternion::Euler(x, y, z);
                Vector3 e = q.eulerAngles();
                for (float a : {e.x, e.y, e.z}) {
                    EXPECT_GE(a, 0.0f);
                    EXPECT_LT(a, 360.0f);
                }
                EXPECT_TRUE(e.x <= 90.0f || e.x >= 270.0f) << e.x;
                ExpectSameRotation(Quaternion::Euler(e), q, 1e-3f);
            }
        }
    }
}

TEST(Quaternion, EulerAnglesReadBackKnownTriples) {
    struct Case {
        Vector3 in, out;
    };
    const Case cases[] = {
        {{30, 45, 60}, {30, 45, 60}},
        {{-30, -45, -60}, {330, 315, 300}},
        {{0, 0, 0}, {0, 0, 0}},
        {{100, 0, 0}, {80, 180, 180}},  // past straight down reads as a flip
        {{0, 720, 0}, {0, 0, 0}},
        {{90, 30, 0}, {90, 30, 0}},
        {{-90, 30, 0}, {270, 30, 0}},
        {{90, 30, 20}, {90, 10, 0}},    // straight down, the roll folds into the yaw
        {{-90, 30, 20}, {270, 50, 0}},  // straight up it adds instead
    };
    for (const Case& c : cases) {
        Vector3 e = Quaternion::Euler(c.in).eulerAngles();
        for (int i = 0; i < 3; ++i) {
            // 360 and 0 are the same reading.
            float diff = std::fmod(e[i] - c.out[i] + 540.0f, 360.0f) - 180.0f;
            EXPECT_NEAR(diff, 0.0f, 0.02f) << "in " << c.in.x << "," << c.in.y << "," << c.in.z
                                           << " axis " << i << " got " << e[i];
        }
    }
}

TEST(Quaternion, AngleAxisRoundTrip) {
    Quaternion q = Quaternion::AngleAxis(70.0f, {1, 2, 2});
    float angle = 0;
    Vector3 axis;
    q.ToAngleAxis(angle, axis);
    EXPECT_NEAR(angle, 70.0f, 1e-3f);
    ExpectNear(axis, Vector3{1, 2, 2} / 3.0f);
    Quaternion::identity.ToAngleAxis(angle, axis);
    EXPECT_EQ(angle, 0.0f);
    ExpectNear(axis, Vector3::right);
    EXPECT_EQ(Quaternion::AngleAxis(45.0f, Vector3::zero), Quaternion::identity);
}

TEST(Quaternion, LookRotationFacesForwardKeepingUpUpright) {
    ExpectSameRotation(Quaternion::LookRotation({1, 0, 1}), Quaternion::Euler(0, 45, 0));
    ExpectSameRotation(Quaternion::LookRotation(Vector3::back), Quaternion::Euler(0, 180, 0));
    // Looking down 45 degrees is a positive pitch.
    ExpectSameRotation(Quaternion::LookRotation({0, -1, 1}), Quaternion::Euler(45, 0, 0));
    // A slanted up is straightened to be square with forward.
    Quaternion q = Quaternion::LookRotation(Vector3::forward, {1, 1, 0});
    ExpectNear(q * Vector3::forward, Vector3::forward);
    ExpectNear(q * Vector3::up, Vector3{1, 1, 0}.normalized());
}

TEST(Quaternion, LookRotationEdgeCases) {
    // Zero forward: identity.
    EXPECT_EQ(Quaternion::LookRotation(Vector3::zero), Quaternion::identity);
    EXPECT_EQ(Quaternion::LookRotation({1e-7f, 0, 0}), Quaternion::identity);
    // Forward parallel to up (either way, any length, or a zero up): the plain turn from +z.
    const Vector3 parallel[][2] = {{{0, 5, 0}, Vector3::up},
                                   {{0, -2, 0}, Vector3::up},
                                   {{0, 0, 3}, Vector3::back},
                                   {{1, 0, 0}, Vector3::zero}};
    for (const auto& c : parallel) {
        Quaternion q = Quaternion::LookRotation(c[0], c[1]);
        ExpectNear(q * Vector3::forward, c[0].normalized());
        ExpectSameRotation(q, Quaternion::FromToRotation(Vector3::forward, c[0]));
        EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
    }
}

TEST(Quaternion, FromToRotationTakesFromOntoTo) {
    const Vector3 pairs[][2] = {
        {Vector3::forward, Vector3::right}, {{1, 2, 3}, {-3, 0.5f, 2}},
        {Vector3::forward, Vector3::back},  {Vector3::right, {-4, 0, 0}},
        {Vector3::up, Vector3::down},       {{2, 2, 0}, {1, 1, 0}},
    };
    for (const auto& p : pairs) {
        Quaternion q = Quaternion::FromToRotation(p[0], p[1]);
        ExpectNear(q * p[0].normalized(), p[1].normalized());
        EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
    }
    // The shortest turn: it leaves the axis square to both alone.
    ExpectNear(Quaternion::FromToRotation(Vector3::forward, Vector3::right) * Vector3::up,
               Vector3::up);
}

TEST(Quaternion, InterpolationGoesTheShortWayAndClamps) {
    Quaternion a = Quaternion::identity;
    Quaternion b = Quaternion::Euler(0, 90, 0);
    Quaternion minusB{-b.x, -b.y, -b.z, -b.w};
    ExpectSameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0));
    ExpectSameRotation(Quaternion::Slerp(a, minusB, 0.5f), Quaternion::Euler(0, 45, 0));
    ExpectSameRotation(Quaternion::Slerp(a, b, 1.5f), b);
    ExpectSameRotation(Quaternion::SlerpUnclamped(a, b, 1.5f), Quaternion::Euler(0, 135, 0));
    ExpectSameRotation(Quaternion::Lerp(a, minusB, 0.5f), Quaternion::Euler(0, 45, 0));
    ExpectSameRotation(Quaternion::Lerp(a, b, -2.0f), a);
    Quaternion l = Quaternion::Lerp(a, Quaternion::Euler(10, 170, 40), 0.3f);
    EXPECT_NEAR(Quaternion::Dot(l, l), 1.0f, 1e-5f);
}

TEST(Quaternion, AngleInverseAndRotateTowards) {
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Euler(0, 30, 0), Quaternion::Euler(0, 100, 0)), 70.0f,
                1e-3f);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, Quaternion::Euler(0, 270, 0)), 90.0f,
                1e-3f);
    EXPECT_EQ(Quaternion::Angle(Quaternion::Euler(5, 6, 7), Quaternion::Euler(5, 6, 7)), 0.0f);

    Quaternion q = Quaternion::Euler(20, 130, -40);
    ExpectSameRotation(q * Quaternion::Inverse(q), Quaternion::identity);
    ExpectSameRotation(Quaternion::Inverse(q) * q, Quaternion::identity);
    ExpectNear(Quaternion::Inverse(q) * (q * Vector3{1, 2, 3}), {1, 2, 3}, 1e-4f);

    Quaternion target = Quaternion::Euler(0, 90, 0);
    Quaternion step = Quaternion::RotateTowards(Quaternion::identity, target, 30.0f);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, step), 30.0f, 1e-2f);
    EXPECT_NEAR(Quaternion::Angle(step, target), 60.0f, 1e-2f);
    EXPECT_EQ(Quaternion::RotateTowards(Quaternion::identity, target, 200.0f), target);
}

TEST(Quaternion, ProductComposesRightToLeftAndEqualityIsApproximate) {
    Quaternion yaw = Quaternion::Euler(0, 90, 0);
    Quaternion pitch = Quaternion::Euler(90, 0, 0);
    // pitch first (forward -> down), then yaw leaves down alone.
    ExpectNear((yaw * pitch) * Vector3::forward, Vector3::down);
    // yaw first (forward -> right), then pitch leaves right alone.
    ExpectNear((pitch * yaw) * Vector3::forward, Vector3::right);

    Quaternion q = Quaternion::Euler(10, 20, 30);
    Quaternion nudged{q.x + 1e-4f, q.y, q.z, q.w};
    EXPECT_EQ(q, nudged.normalized());
    EXPECT_NE(q, Quaternion::Euler(10, 21, 30));
    Quaternion big{0, 0, 0, 4};
    EXPECT_EQ(big.normalized(), Quaternion::identity);
    EXPECT_EQ((Quaternion{0, 0, 0, 0}).normalized(), Quaternion::identity);
}

}  // namespace
