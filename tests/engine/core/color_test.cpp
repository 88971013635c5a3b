// Color: HSV round trips, hex parsing and printing, byte conversions.
#include "engine/core/color.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::Color;
using engine::Color32;

namespace {

// Checks Color against values worked out by hand and by converting there and back: HSV, hex text,
// bytes and arithmetic. Float results go through this helper, which compares the four channels one
// by one so that a failure shows which is off. Exact comparison is kept for text, bytes and a few
// values that must come out without rounding error.
void ExpectNear(const Color& a, const Color& b, float tol = 1e-5f) {
    EXPECT_NEAR(a.r, b.r, tol);
    EXPECT_NEAR(a.g, b.g, tol);
    EXPECT_NEAR(a.b, b.b, tol);
    EXPECT_NEAR(a.a, b.a, tol);
}

TEST(Color, HSVToRGBKnownColours) {
    struct Case {
        float h, s, v;
        Color rgb;
    };
    // Hue is a fraction of a full turn, so 1 wraps round to red, and with zero saturation the hue
    // has no effect. In the last row the largest channel is 0.8 and the smallest 0.8 * (1 - 0.5) =
    // 0.4; hue 1/12 is halfway from red to yellow, so green is midway at 0.6.
    const Case cases[] = {
        {0.0f, 1.0f, 1.0f, Color::red},
        {1.0f / 3.0f, 1.0f, 1.0f, Color::green},
        {2.0f / 3.0f, 1.0f, 1.0f, Color::blue},
        {0.5f, 1.0f, 1.0f, Color::cyan},
        {1.0f / 6.0f, 1.0f, 1.0f, {1, 1, 0, 1}},
        {5.0f / 6.0f, 1.0f, 1.0f, Color::magenta},
        {1.0f, 1.0f, 1.0f, Color::red},
        {0.3f, 0.0f, 0.4f, {0.4f, 0.4f, 0.4f, 1}},
        {1.0f / 12.0f, 0.5f, 0.8f, {0.8f, 0.6f, 0.4f, 1}},
    };
    for (const Case& c : cases) ExpectNear(Color::HSVToRGB(c.h, c.s, c.v), c.rgb);
}

TEST(Color, RGBToHSVRoundTrips) {
    for (float h = 0.0f; h < 1.0f; h += 0.07f) {
        // Saturation and value stay above zero, because a grey or black colour has no hue to
        // recover.
        for (float s : {0.1f, 0.5f, 1.0f}) {
            for (float v : {0.2f, 0.7f, 1.0f}) {
                Color rgb = Color::HSVToRGB(h, s, v);
                float h2 = -1, s2 = -1, v2 = -1;
                Color::RGBToHSV(rgb, h2, s2, v2);
                float dh = std::fabs(h2 - h);
                // Hue is a circle: 0.99999 and 0 are close neighbours, so the shorter way round is
                // measured.
                EXPECT_LT(std::fmin(dh, 1.0f - dh), 1e-4f) << h << " " << s << " " << v;
                EXPECT_NEAR(s2, s, 1e-4f);
                EXPECT_NEAR(v2, v, 1e-5f);
                ExpectNear(Color::HSVToRGB(h2, s2, v2), rgb, 1e-4f);
            }
        }
    }
    float h = -1, s = -1, v = -1;
    Color::RGBToHSV(Color::gray, h, s, v);
    EXPECT_EQ(h, 0.0f);
    EXPECT_EQ(s, 0.0f);
    EXPECT_EQ(v, 0.5f);
    // Blue is largest, with a spread of 0.6 - 0.2 = 0.4, so the hue is (4 + (0.2 - 0.4) / 0.4) / 6
    // = 7/12 and the saturation 0.4 / 0.6.
    Color::RGBToHSV({0.2f, 0.4f, 0.6f}, h, s, v);
    EXPECT_NEAR(h, 7.0f / 12.0f, 1e-5f);
    EXPECT_NEAR(s, 2.0f / 3.0f, 1e-5f);
    EXPECT_NEAR(v, 0.6f, 1e-6f);
}

TEST(Color, FromHexParsesBothLengthsAndRejectsTheRest) {
    Color c;
    ASSERT_TRUE(Color::FromHex("#FF8000", c));
    ExpectNear(c, {1.0f, 128 / 255.0f, 0.0f, 1.0f});
    ASSERT_TRUE(Color::FromHex("#0a0B0c80", c));
    ExpectNear(c, {10 / 255.0f, 11 / 255.0f, 12 / 255.0f, 128 / 255.0f});

    // Wrong digit counts, a missing or misplaced '#', non-hex letters and stray spaces.
    const char* bad[] = {"",         "#",        "FF8000",   "#FF800",      "#FF80001", "#GG0000",
                         "#FF8000 ", " #FF8000", "#FF80 00", "#FF8000FF00", "FF8000FF#"};
    for (const char* text : bad) {
        // A refused text must leave the caller's colour as it was.
        Color untouched{0.1f, 0.2f, 0.3f, 0.4f};
        EXPECT_FALSE(Color::FromHex(text, untouched)) << '"' << text << '"';
        ExpectNear(untouched, {0.1f, 0.2f, 0.3f, 0.4f});
    }
}

TEST(Color, ToHexRoundsClampsAndRoundTrips) {
    // 0.5 * 255 = 127.5 rounds up to 128, which is 80 in hex.
    EXPECT_EQ((Color{1.0f, 0.5f, 0.0f, 1.0f}).ToHex(), "#FF8000FF");
    EXPECT_EQ((Color{2.0f, -1.0f, 0.25f, 0.0f}).ToHex(), "#FF004000");
    EXPECT_EQ(Color::clear.ToHex(), "#00000000");
    Color back;
    ASSERT_TRUE(Color::FromHex("#12ABEF7C", back));
    EXPECT_EQ(back.ToHex(), "#12ABEF7C");
}

TEST(Color, BytesRoundToNearest) {
    struct Case {
        float f;
        uint8_t byte;
    };
    // The byte changes at half steps: 0.998 * 255 = 254.49 gives 254, while 0.999 * 255 = 254.745
    // gives 255.
    const Case cases[] = {
        {0.0f, 0},   {0.2f, 51}, {0.998f, 254},      {0.999f, 255},       {1.0f, 255},
        {1.5f, 255}, {-0.3f, 0}, {1.0f / 255.0f, 1}, {0.49f / 255.0f, 0}, {0.51f / 255.0f, 1}};
    for (const Case& c : cases) {
        Color32 b(Color{c.f, c.f, c.f, c.f});
        EXPECT_EQ(b.r, c.byte) << c.f;
        EXPECT_EQ(b.a, c.byte) << c.f;
    }
    Color from(Color32(255, 0, 51, 128));
    ExpectNear(from, {1.0f, 0.0f, 0.2f, 128 / 255.0f});
    EXPECT_EQ(Color32(from), Color32(255, 0, 51, 128));
}

TEST(Color, ArithmeticLerpAndGrayscale) {
    Color a{0.2f, 0.4f, 0.6f, 1.0f}, b{0.6f, 0.2f, 0.0f, 0.5f};
    // Sums are not clamped, so alpha reaches 1.5.
    ExpectNear(a + b, {0.8f, 0.6f, 0.6f, 1.5f});
    ExpectNear(a - b, {-0.4f, 0.2f, 0.6f, 0.5f});
    ExpectNear(a * b, {0.12f, 0.08f, 0.0f, 0.5f});
    ExpectNear(a * 2.0f, {0.4f, 0.8f, 1.2f, 2.0f});
    ExpectNear(Color::Lerp(a, b, 0.5f), {0.4f, 0.3f, 0.3f, 0.75f});
    ExpectNear(Color::Lerp(a, b, 3.0f), b);
    // At t = 2 the result runs past b: red is 0.2 + 2 * 0.4 = 1 and blue 0.6 - 2 * 0.6 = -0.6.
    ExpectNear(Color::LerpUnclamped(a, b, 2.0f), {1.0f, 0.0f, -0.6f, 0.0f});
    // Equality allows a tiny difference: a millionth passes, a hundredth does not.
    EXPECT_EQ(a, (Color{0.2f, 0.4f, 0.6f, 1.000001f}));
    EXPECT_NE(a, (Color{0.2f, 0.4f, 0.6f, 0.99f}));
    EXPECT_NEAR(Color::white.grayscale(), 1.0f, 1e-6f);
    EXPECT_NEAR(Color::red.grayscale(), 0.299f, 1e-6f);
    EXPECT_EQ(Color::grey, Color::gray);
}

}  // namespace
