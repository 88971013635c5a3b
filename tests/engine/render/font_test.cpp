// Rich-text parsing and text measurement (headless: no GL).
#include <gtest/gtest.h>

#include "engine/render/font.h"

using namespace engine;

namespace {

TEST(RichText, ParsesTagsIntoRuns) {
    // The parts of a run that tags can change, along with its text. Runs outside any tag must keep
    // the base values: white, size 20 and not bold.
    struct Expected {
        std::string text;
        Color color;
        float size;
        bool bold;
    };
    struct Case {
        const char* input;
        std::vector<Expected> runs;
    };
    const Color w = Color::white;
    // Two colour digits make one channel, so an alpha of 80 is 128 out of 255. In the nested case
    // y is bold and of size 40 at once, and closing both tags brings z back to the base.
    const Case cases[] = {
        {"plain", {{"plain", w, 20, false}}},
        {"a<color=#FF0000>red</color>b",
         {{"a", w, 20, false}, {"red", Color::red, 20, false}, {"b", w, 20, false}}},
        {"<color=#00FF0080>half</color>", {{"half", Color(0, 1, 0, 128 / 255.0f), 20, false}}},
        {"<b>x<size=40>y</size></b>z",
         {{"x", w, 20, true}, {"y", w, 40, true}, {"z", w, 20, false}}},
        {"<color=blue>open", {{"open", Color::blue, 20, false}}},  // left open: to the end
        // Unparsable or unmatched tags stay as text.
        {"<color=#12>x</color>", {{"<color=#12>x</color>", w, 20, false}}},
        {"a</b>c", {{"a</b>c", w, 20, false}}},
        {"<size=0>z", {{"<size=0>z", w, 20, false}}},
        {"1 < 2 <u>", {{"1 < 2 <u>", w, 20, false}}},
    };
    TextRun base;
    base.size = 20;
    // The same vector serves every case, so the parser has to replace the runs of the previous
    // input rather than add to them.
    std::vector<TextRun> runs;
    for (const Case& c : cases) {
        ParseRichText(c.input, base, runs);
        // Stops here if the counts differ, since the loop below uses one index for both lists.
        ASSERT_EQ(runs.size(), c.runs.size()) << c.input;
        for (size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].text, c.runs[i].text) << c.input;
            EXPECT_EQ(runs[i].color, c.runs[i].color) << c.input;
            EXPECT_EQ(runs[i].size, c.runs[i].size) << c.input;
            EXPECT_EQ(runs[i].bold, c.runs[i].bold) << c.input;
        }
    }
}

TEST(FontMeasure, WidthAndHeightFollowTextSizeAndLines) {
    // Later lines use the font through its pointer, so there is no point in going on without one.
    ASSERT_NE(Font::Get(false), nullptr);
    Vector2 one = Font::MeasureText("Hushrun", 20);
    // Wide bounds for seven letters, roughly 6 to 17 units each, so the test does not depend on
    // the exact shape of the font.
    EXPECT_GT(one.x, 40);
    EXPECT_LT(one.x, 120);
    EXPECT_NEAR(one.y, Font::Get()->LineHeight(20), 1e-3f);
    // Linear in size; bold is wider; two lines twice as tall; wider text is wider.
    Vector2 twice = Font::MeasureText("Hushrun", 40);
    EXPECT_NEAR(twice.x, one.x * 2, 0.01f);
    EXPECT_GT(Font::MeasureText("Hushrun", 20, true).x, one.x);
    // The second line is the shorter one, so the width must be that of the first line and not the
    // sum of both.
    Vector2 two = Font::MeasureText("Hushrun\nrun", 20);
    EXPECT_NEAR(two.x, one.x, 1e-3f);
    EXPECT_NEAR(two.y, one.y * 2, 1e-3f);
    EXPECT_GT(Font::MeasureText("Hushrun!", 20).x, one.x);
    EXPECT_EQ(Font::MeasureText("", 20).x, 0.0f);
}

TEST(FontMeasure, WrapsAtSpacesToFit) {
    float word = Font::MeasureText("stealth", 20).x;
    // Room for one and a half words: one fits, two do not, so the three words take three lines.
    Vector2 wrapped = Font::MeasureText("stealth stealth stealth", 20, false, word * 1.5f);
    EXPECT_NEAR(wrapped.x, word, 1e-3f);  // trailing spaces take no room
    EXPECT_NEAR(wrapped.y, Font::Get()->LineHeight(20) * 3, 1e-3f);
    // A single word longer than the width is not split.
    EXPECT_NEAR(Font::MeasureText("stealth", 20, false, word * 0.5f).x, word, 1e-3f);
}

TEST(FontLayout, AlignsLinesInsideTheRect) {
    TextRun run;
    run.text = "ab";
    run.size = 30;
    std::vector<TextRun> runs{run};
    // The width is measured rather than written down, so the expected positions follow the font.
    // If it were 40, the block would start 130 from the left when centred and 260 when aligned
    // right.
    float width = Font::MeasureRuns(runs).x;
    std::vector<GlyphQuad> quads;
    struct Case {
        TextAnchor anchor;
        float expectLeft;  // where the text block starts, relative to the rect's left
    };
    const Rect rect(100, 50, 300, 200);
    for (Case c :
         {Case{TextAnchor::UpperLeft, 0}, Case{TextAnchor::MiddleCenter, (300 - width) / 2},
          Case{TextAnchor::LowerRight, 300 - width}}) {
        // Emptied before each layout, so the two quads counted below, one for each letter, belong
        // to this anchor alone.
        quads.clear();
        Vector2 size = LayoutText(runs, rect, c.anchor, false, quads);
        ASSERT_EQ(quads.size(), 2u);
        EXPECT_NEAR(size.x, width, 1e-3f);
        // Glyph ink starts a little right of the pen.
        EXPECT_NEAR(quads[0].min.x, rect.x + c.expectLeft, 4.0f);
        for (const GlyphQuad& q : quads) {
            // The rect spans 50 to 250 vertically, with one unit allowed on either side for glyphs
            // that reach slightly over the edge.
            EXPECT_GE(q.min.y, rect.y - 1);
            EXPECT_LE(q.max.y, rect.yMax() + 1);
        }
    }
    // Upper sits above lower.
    quads.clear();
    LayoutText(runs, rect, TextAnchor::UpperLeft, false, quads);
    float upper = quads[0].min.y;
    quads.clear();
    LayoutText(runs, rect, TextAnchor::LowerLeft, false, quads);
    // In this layout y grows upwards, so the upper text has the larger value. A line of size 30 is
    // short beside the rect's height of 200, which leaves the two anchors well over 100 apart.
    EXPECT_GT(upper, quads[0].min.y + 100);
}

}  // namespace
