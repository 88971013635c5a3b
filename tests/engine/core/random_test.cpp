// Random and RandomGenerator: repeatable sequences, range bounds and uniform shapes.
#include "engine/core/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <set>
#include <vector>

using engine::Quaternion;
using engine::Random;
using engine::RandomGenerator;
using engine::Vector2;
using engine::Vector3;

namespace {

// Draws from seeded generators and checks exact outputs, repeatability, range bounds and how
// evenly the shapes spread. Local generators take fixed seeds, so each run sees the same numbers.
// Random works on one shared state that InitState and SetState replace and draws advance, so the
// tests seed it before use and compare it, draw for draw, with a local generator or with its own
// replay.
TEST(Random, SeedsGiveTheXorshiftSequence) {
    // Seed 1 spreads to (1, 1812433254, 1900727103, 3690981084); the first xorshift128 step is
    // t = 1 ^ (1 << 11) = 2049, w' = w ^ (w >> 19) ^ t ^ (t >> 8) = 3690984874.
    RandomGenerator g(1);
    EXPECT_EQ(g.NextUInt(), 3690984874u);
    // The first draw mixes only the first and last seed words. This one and the next shift in
    // 1812433254 and 1900727103, so the three draws together cover all four words.
    EXPECT_EQ(g.NextUInt(), 2346916618u);
    EXPECT_EQ(g.NextUInt(), 2899782266u);
}

TEST(Random, SameSeedSameSequenceAndTheGlobalMatches) {
    RandomGenerator a(42), b(42), c(43);
    Random::InitState(42);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        // Kept in a variable because a second call would advance a and put it out of step with b
        // and the global.
        float va = a.value();
        EXPECT_EQ(va, b.value());
        EXPECT_EQ(va, Random::value());
        differs |= va != c.value();
    }
    EXPECT_TRUE(differs);
}

TEST(Random, StateSaveAndRestoreReplaysDraws) {
    Random::InitState(7);
    // Moves the state off the seed, so the replay must resume mid-sequence and not merely reseed
    // with 7.
    Random::Range(0, 100);
    Random::State saved = Random::GetState();
    std::vector<int> first;
    for (int i = 0; i < 10; ++i) first.push_back(Random::Range(0, 1000));
    Random::SetState(saved);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(Random::Range(0, 1000), first[i]);

    // An all-zero state would only ever give zeros.
    RandomGenerator g(1);
    g.SetState({});
    // The OR is zero only if both draws are, so one zero draw, which is legal, does not fail the
    // test.
    EXPECT_NE(g.NextUInt() | g.NextUInt(), 0u);
}

TEST(Random, IntRangeBoundsIncludingSwappedAndEqual) {
    struct Case {
        int min, max;
        int lowest, highest;  // every value between must come up
    };
    // The first argument is included and the second is not, whichever is larger: (0, 10) gives 0
    // to 9, while (10, 0) gives 1 to 10.
    const Case cases[] = {
        {0, 10, 0, 9}, {10, 0, 1, 10}, {-3, 3, -3, 2}, {3, -3, -2, 3}, {0, 1, 0, 0}, {1, 0, 1, 1},
    };
    RandomGenerator g(2024);
    for (const Case& c : cases) {
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            int v = g.Range(c.min, c.max);
            ASSERT_GE(v, c.lowest) << c.min << ".." << c.max;
            ASSERT_LE(v, c.highest) << c.min << ".." << c.max;
            seen.insert(v);
        }
        // With the bounds already asserted, a full count means no value was missed: for (-3, 3)
        // that is 2 - -3 + 1 = 6.
        EXPECT_EQ(static_cast<int>(seen.size()), c.highest - c.lowest + 1)
            << c.min << ".." << c.max;
    }
    for (int i = 0; i < 10; ++i) EXPECT_EQ(g.Range(5, 5), 5);
    // The widest span does not overflow: it reaches both signs, far out.
    int lowest = 0, highest = 0;
    for (int i = 0; i < 1000; ++i) {
        int v = g.Range(INT_MIN, INT_MAX);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
    }
    EXPECT_LT(lowest, INT_MIN / 2);
    EXPECT_GT(highest, INT_MAX / 2);
}

TEST(Random, ValueAndFloatRangeStayInsideTheirBounds) {
    RandomGenerator g(99);
    float lo = 1.0f, hi = 0.0f;
    for (int i = 0; i < 100000; ++i) {
        float v = g.value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    // Of 100000 even draws about 100 fall below 0.001, and as many above 0.999.
    EXPECT_LT(lo, 0.001f);
    EXPECT_GT(hi, 0.999f);

    const float ranges[][2] = {{-0.1f, 0.3f}, {0.3f, -0.1f}, {5.0f, 5.0f}, {-1e6f, 1e6f}};
    for (const auto& r : ranges) {
        float mn = std::min(r[0], r[1]), mx = std::max(r[0], r[1]);
        for (int i = 0; i < 1000; ++i) {
            float v = g.Range(r[0], r[1]);
            ASSERT_GE(v, mn);
            ASSERT_LE(v, mx);
        }
    }
}

// Seeded, so these averages are fixed numbers; they catch a disc that bunches at the centre or
// a sphere that favours the poles.
TEST(Random, ShapesAreInsideAndSpreadEvenly) {
    RandomGenerator g(5);
    const int n = 20000;
    double meanSqr = 0, meanCube = 0;
    Vector3 meanDir, meanTurned;
    for (int i = 0; i < n; ++i) {
        Vector2 c = g.insideUnitCircle();
        ASSERT_LE(c.sqrMagnitude(), 1.0f + 1e-6f);
        meanSqr += c.sqrMagnitude();

        Vector3 b = g.insideUnitSphere();
        ASSERT_LE(b.sqrMagnitude(), 1.0f + 1e-6f);
        meanCube += b.magnitude() * b.sqrMagnitude();

        Vector3 s = g.onUnitSphere();
        ASSERT_NEAR(s.magnitude(), 1.0f, 1e-5f);
        meanDir += s;

        Quaternion q = g.rotation();
        ASSERT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
        meanTurned += q * Vector3::forward;
    }
    // Uniform in a disc, r^2 is uniform on [0, 1]; in a ball, r^3 is.
    EXPECT_NEAR(meanSqr / n, 0.5, 0.02);
    EXPECT_NEAR(meanCube / n, 0.5, 0.02);
    // Evenly spread directions cancel out. The mean of 20000 unit vectors has a length near 1 /
    // sqrt(20000), about 0.007, well under the limit.
    EXPECT_LT((meanDir / n).magnitude(), 0.03f);
    EXPECT_LT((meanTurned / n).magnitude(), 0.03f);
}

TEST(Random, GlobalShapesDrawFromTheGlobalSequence) {
    Random::InitState(11);
    RandomGenerator g(11);
    EXPECT_EQ(Random::insideUnitCircle(), g.insideUnitCircle());
    EXPECT_EQ(Random::onUnitSphere(), g.onUnitSphere());
    EXPECT_EQ(Random::insideUnitSphere(), g.insideUnitSphere());
    EXPECT_EQ(Random::rotation(), g.rotation());
    EXPECT_EQ(Random::rotationUniform(), g.rotation());
    // Also shows that the shapes above used up equally many draws on both sides.
    EXPECT_EQ(Random::Range(-5.0f, 5.0f), g.Range(-5.0f, 5.0f));
}

}  // namespace
