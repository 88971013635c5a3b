// FrameworkExtensions: angle wrapping, number and vector helpers, colours, arrays and the
// weighted picks' own generator.
#include "kitbag/utils/framework_extensions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "support/engine_fixture.h"

namespace {

using engine::Color;
using engine::Vector2;
using engine::Vector3;
using kitbag::FrameworkExtensions;
using FE = kitbag::FrameworkExtensions;

// One input with the result expected from each of the two wrapping functions.
struct AngleCase {
    float in;
    float to180;
    float to360;
};

TEST(FrameworkExtensionsAngles, WrapIntoTheirRanges) {
    // To180Deg keeps 180 and turns -180 into 180, so its range excludes the lower end. To360Deg
    // keeps both 0 and 360. Inputs beyond one turn wrap fully: -725 plus two turns is -5, which
    // To360Deg gives as 355.
    const AngleCase cases[] = {
        {190, -170, 190},
        {-190, 170, 170},
        {180, 180, 180},
        {-179.99f, -179.99f, 180.01f},
        {180.02f, -179.98f, 180.02f},
        {-180, 180, 180},
        {-10, -10, 350},
        {370, 10, 10},
        {0, 0, 0},
        {360, 0, 360},
        {725, 5, 5},
        {-725, -5, 355},
    };
    for (const auto& c : cases) {
        float a = c.in;
        FE::To180Deg(a);
        EXPECT_NEAR(a, c.to180, 1e-3f) << "To180Deg(" << c.in << ")";
        float b = c.in;
        FE::To360Deg(b);
        EXPECT_NEAR(b, c.to360, 1e-3f) << "To360Deg(" << c.in << ")";
    }
}

TEST(FrameworkExtensionsNumbers, FractionWholeAndInBetweenKeepSigns) {
    EXPECT_FLOAT_EQ(FE::Fraction(2.75f), 0.75f);
    // Both helpers cut toward zero, so -2.75 splits into -2 and -0.75, and the two parts still add
    // up to the input. Rounding down would give -3 and 0.25.
    EXPECT_FLOAT_EQ(FE::Fraction(-2.75f), -0.75f);
    EXPECT_EQ(FE::Whole(2.75f), 2);
    EXPECT_EQ(FE::Whole(-2.75f), -2);
    EXPECT_TRUE(FE::InBetween(2, 1, 3));
    // The bounds may come in either order and both count as inside. The random range checks
    // further down rely on this.
    EXPECT_TRUE(FE::InBetween(2, 3, 1));
    EXPECT_TRUE(FE::InBetween(3, 1, 3));
    EXPECT_FALSE(FE::InBetween(4, 3, 1));
}

TEST(FrameworkExtensionsNumbers, LerpWritesBackWithAClampedStep) {
    float f = 10;
    // 10 + (20 - 10) * 0.25 = 12.5, stored in f itself. The next call starts from 12.5, and its
    // step of 3 is clamped to 1, so it lands on 20 without overshooting.
    FE::Lerp(f, 20, 0.25f);
    EXPECT_FLOAT_EQ(f, 12.5f);
    FE::Lerp(f, 20, 3.0f);
    EXPECT_FLOAT_EQ(f, 20);
    float g = 99;
    FE::Lerp(g, 0, 10, 0.5f);  // from a, not from g
    EXPECT_FLOAT_EQ(g, 5);
    // A step of -1 is clamped to 0, which gives the start value 0 and not -10.
    FE::Lerp(g, 0, 10, -1.0f);
    EXPECT_FLOAT_EQ(g, 0);
}

TEST(FrameworkExtensionsVectors, SettersReplaceOneComponent) {
    const Vector3 v{1, 2, 3};
    EXPECT_EQ(FE::Set(v, Vector2{7, 8}), Vector3(7, 8, 3));
    // Vector2z fills x and z and leaves y at 2, whereas the Vector2 overload above fills x and y.
    // The argument type alone decides which components change.
    EXPECT_EQ(FE::Set(v, kitbag::Vector2z{7, 8}), Vector3(7, 2, 8));
    EXPECT_EQ(FE::Set(v, Vector2{7, 8}, 9), Vector3(7, 8, 9));
    EXPECT_EQ(FE::SetX(v, 5), Vector3(5, 2, 3));
    EXPECT_EQ(FE::SetY(v, 5), Vector3(1, 5, 3));
    EXPECT_EQ(FE::SetZ(v, 5), Vector3(1, 2, 5));
    EXPECT_EQ(FE::IncY(v, 5), Vector3(1, 7, 3));
    EXPECT_EQ(FE::MultZ(v, 2), Vector3(1, 2, 6));
    EXPECT_EQ(FE::SetX(Vector2{1, 2}, 5), Vector2(5, 2));
    EXPECT_EQ(FE::IncY(Vector2{1, 2}, 5), Vector2(1, 7));
    // Without a second argument z becomes 0.
    EXPECT_EQ(FE::SetZ(Vector2{1, 2}), Vector3(1, 2, 0));
    EXPECT_EQ(FE::ToXZ(v), Vector2(1, 3));
    EXPECT_EQ(FE::ToVector2(kitbag::Vector2z{4, 6}), Vector2(4, 6));
}

TEST(FrameworkExtensionsVectors, LengthChangesLeaveTinyVectorsAlone) {
    // The length of (3, 0, 4) is 5, so a target of 10 scales each component by 2. IncLength adds
    // to the length instead: 5 + 5 is also 10, hence the same factor for (3, 4).
    EXPECT_EQ(FE::SetLength(Vector3{3, 0, 4}, 10), Vector3(6, 0, 8));
    EXPECT_EQ(FE::IncLength(Vector2{3, 4}, 5), Vector2(6, 8));
    // At or below 0.00001 the vector comes back exactly as it was, not zeroed or blown up.
    const Vector3 tiny{0.000005f, 0, 0};
    EXPECT_EQ(FE::SetLength(tiny, 10).x, tiny.x);
    EXPECT_EQ(FE::IncLength(tiny, 10).x, tiny.x);
    // Dividing by a zero length would produce NaN, and NaN never compares equal to 0, so this
    // check would fail.
    EXPECT_EQ(FE::SetLength(Vector2{0, 0}, 1).sqrMagnitude(), 0.0f);
}

TEST(FrameworkExtensionsColours, HexTruncatesAndWrapsEachChannel) {
    // Each channel is multiplied by 255 and cut to a whole byte, in the order red, green, blue,
    // alpha: 0.5 gives 127.5, so 127 or 7F, and an alpha of 0.1 gives 25.5, so 25 or 19.
    const std::pair<Color, const char*> cases[] = {
        {Color(1, 1, 1, 1), "FFFFFFFF"},
        {Color(0, 0, 0, 0), "00000000"},
        {Color(0.5f, 0.25f, 0.999f, 1), "7F3FFEFF"},  // truncated, not rounded
        {Color(1.004f, 0, 0, 1), "000000FF"},         // 256.02 wraps to 00
        {Color(1, 0, 0, 0.1f), "FF000019"},
    };
    for (const auto& [c, hex] : cases) EXPECT_EQ(FE::ToHex(c), hex);
    EXPECT_EQ(FE::ByteToHexString(0x0A), "0A");
    EXPECT_EQ(FE::ByteToHexString(0xF0), "F0");
    // Red, green and blue become one minus their value, while alpha is kept.
    EXPECT_EQ(FE::Reverse(Color(0.25f, 1, 0, 0.5f)), Color(0.75f, 0, 1, 0.5f));
    EXPECT_EQ(FE::SetAlpha(Color(0.25f, 1, 0, 0.5f), 0.1f), Color(0.25f, 1, 0, 0.1f));
}

TEST(FrameworkExtensionsArrays, GrowingAndShrinkingGiveNewArrays) {
    const std::vector<int> a{1, 2, 3};
    struct Case {
        const char* what;
        std::vector<int> got;
        std::vector<int> want;
    };
    // AddAt puts the item after the given index, so index 0 gives 1, 9, 2, 3 and the last index
    // appends. With an index outside the array the result still grows by one, but the new slot
    // holds 0 and the 9 is not stored. RemoveAt outside the array returns the same items, and
    // Remove drops just the first match.
    const Case cases[] = {
        {"Increase", FE::Increase(a, 2), {1, 2, 3, 0, 0}},
        {"Add", FE::Add(a, 9), {1, 2, 3, 9}},
        {"AddAt middle", FE::AddAt(a, 9, 0), {1, 9, 2, 3}},
        {"AddAt last", FE::AddAt(a, 9, 2), {1, 2, 3, 9}},
        {"AddAt no index", FE::AddAt(a, 9, 3), {1, 2, 3, 0}},
        {"AddAt negative", FE::AddAt(a, 9, -1), {1, 2, 3, 0}},
        {"Remove first equal", FE::Remove(std::vector<int>{1, 2, 1}, 1), {2, 1}},
        {"RemoveAt", FE::RemoveAt(a, 1), {1, 3}},
        {"RemoveAt outside", FE::RemoveAt(a, 5), {1, 2, 3}},
        {"Add to empty", FE::Add(std::vector<int>{}, 4), {4}},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
    EXPECT_EQ(a, (std::vector<int>{1, 2, 3})) << "the source array is never changed";
}

TEST(FrameworkExtensionsArrays, AddOrPopulateFillsTheFirstEmptySlotOrGrows) {
    int x = 1, y = 2, z = 3, v = 4;
    const std::vector<int*> full{&x, &y, &z};
    // With no empty slot the array grows by 10 by default, from 3 to 13. The new item takes the
    // first added slot and the rest stay null. The third argument changes that growth, so 2 gives
    // a size of 5.
    auto grown = FE::AddOrPopulate(full, &v);
    ASSERT_EQ(grown.size(), 13u);
    EXPECT_EQ(grown[3], &v);
    EXPECT_EQ(grown[4], nullptr);
    EXPECT_EQ(FE::AddOrPopulate(full, &v, 2).size(), 5u);

    // Only the first null is filled; the second one stays and the size does not change.
    auto filled = FE::AddOrPopulate(std::vector<int*>{&x, nullptr, nullptr}, &v);
    EXPECT_EQ(filled, (std::vector<int*>{&x, &v, nullptr}));

    // A plain value is never an empty slot, so a zero does not get overwritten.
    auto ints = FE::AddOrPopulate(std::vector<int>{0, 5}, 7, 1);
    EXPECT_EQ(ints, (std::vector<int>{0, 5, 7}));
}

TEST(FrameworkExtensionsArrays, IndexOfSkipsEmptyItems) {
    int x = 1, y = 2;
    const std::vector<int*> a{nullptr, &x, &y, &x};
    // &x is at positions 1 and 3, and the first one wins.
    EXPECT_EQ(FE::IndexOf(a, &x), 1);
    EXPECT_EQ(FE::IndexOf(a, &y), 2);
    // Position 0 does hold null, yet a search for null reports -1 because empty items are passed
    // over.
    EXPECT_EQ(FE::IndexOf(a, static_cast<int*>(nullptr)), -1);
    EXPECT_EQ(FE::IndexOf(std::vector<std::string>{"a", "b"}, std::string("c")), -1);
    EXPECT_EQ(FE::FirstOrDefault(std::vector<std::string>{}), "");
    EXPECT_EQ(FE::FirstOrDefault(std::vector<std::string>{"q", "r"}), "q");
}

TEST(FrameworkExtensionsArrays, RunVisitsInOrderAndCanChangeItems) {
    std::vector<std::string> words{"a", "b", "c"};
    std::vector<int> seen;
    // The wrapped function type selects the overload: one taking an int receives positions, while
    // RefAction receives each item by reference and can change it.
    FE::Run(words, std::function<void(int)>([&](int i) { seen.push_back(i); }));
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2}));
    auto& same = FE::Run(words, FE::RefAction<std::string>([](std::string& s) { s += "!"; }));
    // Comparing addresses shows that Run hands back the caller's own vector and not a copy.
    EXPECT_EQ(&same, &words);
    EXPECT_EQ(words, (std::vector<std::string>{"a!", "b!", "c!"}));
}

class FrameworkExtensionsRandom : public testing_support::EngineTest {};

TEST_F(FrameworkExtensionsRandom, DrawsStayInTheirRanges) {
    // A fixed seed makes the global draws the same on each run, so a failure can be repeated.
    engine::Random::InitState(7);
    for (int n = 0; n < 500; ++n) {
        int i = -1;
        FE::Random(i, 3, 6);
        // The upper bound is excluded for int, so 6 must not appear, but it is allowed for float
        // below.
        EXPECT_TRUE(i >= 3 && i < 6) << i;
        float f = -1;
        FE::Random(f, 2, 4);
        EXPECT_TRUE(f >= 2 && f <= 4) << f;
        Color c{0, 0, 0, 0};
        FE::Random(c);
        // The colour starts with alpha 0, so a result of 1 shows that the call sets alpha itself.
        EXPECT_EQ(c.a, 1.0f);
        Vector3 m;
        // Each component is drawn between the matching components of the two vectors. The z bounds
        // run downwards, from -1 to -2, which InBetween accepts.
        FE::MixRandom(m, {0, 10, -1}, {1, 20, -2});
        EXPECT_TRUE(FE::InBetween(m.x, 0, 1) && FE::InBetween(m.y, 10, 20) &&
                    FE::InBetween(m.z, -2, -1));
        float choice = FE::GetRandomChoice({5, 6});
        EXPECT_TRUE(choice == 5 || choice == 6);
    }
}

TEST_F(FrameworkExtensionsRandom, RemovingAndShufflingKeepEveryItemOnce) {
    engine::Random::InitState(3);
    std::vector<int> items{1, 2, 3, 4, 5};
    FE::Shuffle(items);
    // Comparing sorted copies catches a lost or doubled item without depending on the shuffled
    // order.
    std::vector<int> sorted = items;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5}));

    std::vector<int> drawn;
    int index = -1;
    while (!items.empty()) {
        size_t before = items.size();
        // Saving the state, drawing once and restoring it predicts the next draw. The call under
        // test must therefore make the same draw, Range(0, size), or its index will differ from
        // `expected`.
        engine::RandomState s = engine::Random::GetState();
        const int expected = engine::Random::Range(0, static_cast<int>(before));
        engine::Random::SetState(s);
        // Read before the call, because the removal changes what is stored at this position.
        int want = items[static_cast<size_t>(expected)];
        EXPECT_EQ(FE::RandomValueAndRemove(items, index), want);
        EXPECT_EQ(index, expected);
        EXPECT_EQ(items.size(), before - 1);
        drawn.push_back(want);
    }
    std::sort(drawn.begin(), drawn.end());
    EXPECT_EQ(drawn, sorted);

    // Starting from 99 shows that the index is written even when there is nothing to draw: both it
    // and the returned int are 0.
    index = 99;
    EXPECT_EQ(FE::RandomValueAndRemove(items, index), 0) << "an empty list gives none";
    EXPECT_EQ(index, 0);
}

TEST_F(FrameworkExtensionsRandom, ReturnRandomNeverGivesAnExcludedItem) {
    engine::Random::InitState(11);
    const std::vector<std::string> all{"a", "b", "c", "d"};
    for (int n = 0; n < 200; ++n) {
        // Three of the four items are excluded, so "b" is the one valid answer whatever the
        // generator draws.
        std::string s = FE::ReturnRandom(all, {"a", "c", "d"});
        EXPECT_EQ(s, "b");
    }
    EXPECT_EQ(FE::ReturnRandom(all, all), "") << "every item excluded gives none";
    EXPECT_EQ(FE::Random(std::vector<std::string>{}), "");
}

// Gives an item a fixed weight, which the picks read through ReturnChance.
struct Weighted : kitbag::IRandom {
    explicit Weighted(float w) : w(w) {}
    float ReturnChance() const override { return w; }
    float w;
};

TEST_F(FrameworkExtensionsRandom, WeightedPicksFollowTheWeightsAndSkipZeroes) {
    // The weights add up to 4, so index 0 should get 1/4 of the picks and index 2 should get 3/4.
    // Over 4000 draws the standard deviation of these shares is about 0.007, so a tolerance of
    // 0.05 leaves wide room for chance.
    const std::vector<float> weights{1, 0, 3};
    std::map<int, int> counts;
    for (int n = 0; n < 4000; ++n) ++counts[FE::GetRandom(weights)];
    EXPECT_EQ(counts[1], 0) << "a zero weight is never picked";
    EXPECT_NEAR(counts[2] / 4000.0, 0.75, 0.05);
    EXPECT_NEAR(counts[0] / 4000.0, 0.25, 0.05);
    for (int n = 0; n < 50; ++n) {
        // GetRandomArg returns the picked weight itself, not its position.
        float w = FE::GetRandomArg(weights);
        EXPECT_TRUE(w == 1 || w == 3) << w;
    }

    // Only b has a weight above zero, so each pick must return it with index 1. The start value of
    // -5 shows that the index is really written.
    Weighted a(0), b(2), c(0);
    const std::vector<Weighted*> items{&a, &b, &c};
    int index = -5;
    for (int n = 0; n < 50; ++n) {
        EXPECT_EQ(FE::GetRandom(items, index), &b);
        EXPECT_EQ(index, 1);
    }
    const std::vector<std::string> names{"x", "y", "z"};
    // Here the weights come as a separate list matched to the names by position, so only "z" can
    // be picked.
    for (int n = 0; n < 50; ++n) EXPECT_EQ(FE::GetRandom(names, {0, 0, 5}), "z");
}

TEST_F(FrameworkExtensionsRandom, WeightedPickEdgesGiveTheDocumentedResults) {
    const std::vector<float> none;
    // With no weights both calls return -1; for GetRandom that stands in place of an index, for
    // GetRandomArg in place of a weight.
    EXPECT_EQ(FE::GetRandom(none), -1);
    EXPECT_EQ(FE::GetRandomArg(none), -1.0f);
    int index = 7;
    EXPECT_EQ(FE::GetRandom(std::vector<Weighted*>{}, index), nullptr);
    EXPECT_EQ(index, -1);

    // All weights zero: nothing is ever picked, which ends in the "rounding" results.
    EXPECT_EQ(FE::GetRandom(std::vector<float>{0, 0}), 0);
    EXPECT_EQ(FE::GetRandomArg(std::vector<float>{0, 0}), 0.0f);
    // A negative weight is never above the draw: the value 0, not the first weight.
    EXPECT_EQ(FE::GetRandom(std::vector<float>{-1}), 0);
    EXPECT_EQ(FE::GetRandomArg(std::vector<float>{-1}), 0.0f);
    Weighted a(0), b(0);
    index = 7;
    // The first item comes back even though nothing was picked. The index of -1 is what tells this
    // fallback from a real pick of item 0, so callers that care have to check it.
    EXPECT_EQ(FE::GetRandom(std::vector<Weighted*>{&a, &b}, index), &a);
    EXPECT_EQ(index, -1) << "the index out stays unset when nothing is picked";
}

TEST_F(FrameworkExtensionsRandom, WeightedPicksUseTheirOwnRepeatableGenerator) {
    const std::vector<float> weights{1, 2, 3, 4, 5, 6};
    engine::Random::InitState(42);
    const engine::RandomState globalBefore = engine::Random::GetState();
    // Taken before the first pick, so that the same sequence can be replayed later.
    const engine::RandomState own = FE::_r().GetState();

    std::vector<int> first;
    for (int n = 0; n < 64; ++n) first.push_back(FE::GetRandom(weights));
    const engine::RandomState globalAfter = engine::Random::GetState();
    EXPECT_TRUE(globalAfter.s0 == globalBefore.s0 && globalAfter.s1 == globalBefore.s1 &&
                globalAfter.s2 == globalBefore.s2 && globalAfter.s3 == globalBefore.s3)
        << "weighted picks must not draw from the global generator";

    // Restoring the state must reach the generator that GetRandom draws from; otherwise the second
    // run would go on from where the first one stopped.
    FE::_r().SetState(own);
    engine::Random::value();  // global draws in between do not change the weighted sequence
    std::vector<int> second;
    for (int n = 0; n < 64; ++n) second.push_back(FE::GetRandom(weights));
    EXPECT_EQ(first, second);
    // Two runs that always gave the same index would also compare equal, so more than three of the
    // six indexes have to turn up.
    EXPECT_GT(std::set<int>(first.begin(), first.end()).size(), 3u);
}

}  // namespace
