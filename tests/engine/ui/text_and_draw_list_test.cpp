// Rich text parsing, text measurement and the canvas draw list (order, alpha, filled geometry).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/canvas_draw_list.h"
#include "engine/ui/canvas_group.h"
#include "engine/core/rich_text.h"
#include "engine/ui/text.h"
#include "ui_test_support.h"

namespace {

using namespace engine;

// Runs written compactly: text plus style flags.
std::string Describe(const std::vector<RichTextRun>& runs) {
    // Each run becomes one bracketed group with its flags in a fixed order: bold, italic, colour,
    // size. Bold text of size 40 reads "[bolder|b|s40]", so the expected strings must keep this
    // order. A size of 0 or less prints nothing, which lets a run without a size tag read as plain
    // text.
    std::string out;
    for (const RichTextRun& r : runs) {
        out += "[" + r.text;
        if (r.bold) out += "|b";
        if (r.italic) out += "|i";
        if (r.hasColor) out += "|" + r.color.ToHex();
        // The cast drops the fraction, so two sizes that differ only after the decimal point would
        // compare as equal here.
        if (r.size > 0) out += "|s" + std::to_string(static_cast<int>(r.size));
        out += "]";
    }
    return out;
}

// Each row pairs a source with the compact form of its runs. A closing tag counts only when it
// matches the innermost open tag: in "<b><i>x</b></i>" the </b> arrives while <i> is innermost,
// stays as text, and the </i> then closes the italic. A tag left open styles the rest of the
// string, and a tag whose value can't be read stays in the text together with its closing tag.
TEST(RichText, ParsesTagsAndKeepsMalformedOnesAsText) {
    struct Case {
        const char* source;
        const char* runs;
    } cases[] = {
        {"plain", "[plain]"},
        {"a<b>bold</b>c", "[a][bold|b][c]"},
        {"<color=#ff0000>red</color>", "[red|#FF0000FF]"},
        {"<color=#00FF0080>half</color>!", "[half|#00FF0080][!]"},
        {"<size=40>big <b>bolder</b></size>", "[big |s40][bolder|b|s40]"},
        {"<color=#ff0000>r<color=#0000ff>b</color>r</color>",
         "[r|#FF0000FF][b|#0000FFFF][r|#FF0000FF]"},
        {"<b>open to the end", "[open to the end|b]"},
        // Malformed: shown as written.
        {"<color=#12>x</color>", "[<color=#12>x</color>]"},
        {"<color=reddish>x", "[<color=reddish>x]"},
        {"<color=red>x", "[x|#FF0000FF]"},
        {"<size=-3>x</size>", "[<size=-3>x</size>]"},
        {"</b>stray", "[</b>stray]"},
        {"<b><i>x</b></i>", "[x</b>|b|i]"},
        {"a < b > c", "[a < b > c]"},
        {"3 <4", "[3 <4]"},
        {"<<b>x</b>", "[<][x|b]"},
        {"", ""},
    };
    // One vector serves the whole table, so the parser must replace what the row before left in
    // it; appending would fail from the second row on.
    std::vector<RichTextRun> runs;
    for (const Case& c : cases) {
        ParseRichText(c.source, runs);
        EXPECT_EQ(Describe(runs), c.runs) << c.source;
        // An empty source gives no runs at all, and neighbouring tags must not leave a blank run
        // between them.
        for (const RichTextRun& r : runs) EXPECT_FALSE(r.text.empty()) << c.source;
    }
}

// Adds nothing to the base fixture but a suite name. The inherited 1080x1920 screen equals the
// reference resolution, so one canvas unit is one pixel unless a test changes the screen.
class DrawListTest : public ui_test::CanvasTest {};

// The first line is 4 characters at size 20, 4 * 10 = 40 wide; the second is 2 * 20 + 1 * 10 = 50
// and wins. The tags add no width while rich text is on.
TEST_F(DrawListTest, PreferredWidthMeasuresTheWidestLineThroughTheMeasurer) {
    RectTransform* canvas = MakeCanvas();
    Text* text = RectTransform::Create("Label", canvas)->gameObject()->AddComponent<Text>();
    text->fontSize = 20;
    text->text = "abcd\n<size=40>ab</size>c";
    // Headless estimate: half the font size per character.
    EXPECT_FLOAT_EQ(text->preferredWidth(), 2 * 40 * 0.5f + 20 * 0.5f);
    // A line is as tall as its largest run: 20 for the first, 40 for the second, although that one
    // ends in a character of size 20.
    EXPECT_FLOAT_EQ(text->preferredHeight(), 20 + 40);
    // This measurer gives a full font size per character, so the second line becomes 80 + 20 =
    // 100. It is called per run with that run's own size, since one call for the line could not
    // mix 40 and 20.
    Text::SetMeasurer([](std::string_view s, float size, bool) { return size * s.size(); });
    EXPECT_FLOAT_EQ(text->preferredWidth(), 2 * 40 + 20);
    // The measurer belongs to the class, not to this label. Null brings back the half-size
    // estimate, which the last check relies on.
    Text::SetMeasurer(nullptr);
    text->supportRichText = false;
    // With the tags as text the second line has 9 + 2 + 7 + 1 = 19 characters, all at size 20,
    // giving 190.
    EXPECT_FLOAT_EQ(text->preferredWidth(), 0.5f * 20 * 19);  // the tags count as text
}

// The canvas with the higher sorting order is created first, so creation order alone would give
// the wrong sequence. Commands hold the drawing order across kinds, while quads and texts are
// stored in lists of their own: the third command is the second quad.
TEST_F(DrawListTest, ItemsComeInCanvasThenHierarchyOrderWithGroupAlpha) {
    SetScreen(540, 960);  // scale 0.5
    RectTransform* top = MakeCanvas("Top", 3);
    RectTransform* bottom = MakeCanvas("Bottom", 1);
    Image* topImage = MakeImage(top, "TopImage", {0, 0}, {100, 100});
    RectTransform* panel = MakeRect(bottom, "Panel", {0, 0}, {500, 500});
    auto* group = panel->gameObject()->AddComponent<CanvasGroup>();
    group->alpha = 0.5f;
    Image* back = panel->gameObject()->AddComponent<Image>();
    back->color = Color(1, 0, 0, 0.8f);
    Text* label = RectTransform::Create("Label", panel)->gameObject()->AddComponent<Text>();
    label->text = "hi <color=#00FF00>there</color>";
    label->fontSize = 30;
    // Nested groups multiply: the label is drawn at 0.5 * 0.5 = 0.25.
    auto* inner = label->gameObject()->AddComponent<CanvasGroup>();
    inner->alpha = 0.5f;
    // An inactive object must add no command; if it did, the count of three below would be four.
    MakeImage(panel, "Hidden", {0, 0}, {10, 10})->gameObject()->SetActive(false);
    topImage->color = Color::white;

    CanvasDrawList list;
    BuildCanvasDrawList(list);
    ASSERT_EQ(list.canvases.size(), 2u);
    EXPECT_EQ(list.canvases[0].sortingOrder, 1);
    EXPECT_EQ(list.canvases[1].sortingOrder, 3);
    ASSERT_EQ(list.commands.size(), 3u);
    EXPECT_EQ(list.commands[0].kind, CanvasDrawList::Kind::Quad);  // panel background
    EXPECT_EQ(list.commands[1].kind, CanvasDrawList::Kind::Text);  // its child label
    EXPECT_EQ(list.commands[2].kind, CanvasDrawList::Kind::Quad);  // the top canvas
    EXPECT_FLOAT_EQ(list.quads[0].color.a, 0.8f * 0.5f);
    // The top image sits outside the panel's group, so its alpha stays 1.
    EXPECT_FLOAT_EQ(list.quads[1].color.a, 1.0f);
    const UiText& t = list.texts[0];
    // The runs of a text lie in one shared list, starting at firstRun. The ASSERT keeps the
    // indexed reads below within this text's own runs.
    ASSERT_EQ(t.runCount, 2u);
    EXPECT_EQ(list.runs[t.firstRun].text, "hi ");
    EXPECT_FLOAT_EQ(list.runs[t.firstRun].color.a, 0.25f);
    // The colour tag replaces the label's colour but not the group alpha, which still scales the
    // tag's own alpha of 1 to 0.25.
    EXPECT_EQ(list.runs[t.firstRun + 1].color, Color(0, 1, 0, 0.25f));
    EXPECT_FLOAT_EQ(list.runs[t.firstRun].fontSize, 15);  // 30 units at half scale
    // 100 units at scale 0.5, centred on the 540x960 screen.
    EXPECT_EQ(list.quads[1].corners[0], Vector2(270 - 25, 480 - 25));
    EXPECT_EQ(list.quads[1].corners[2], Vector2(270 + 25, 480 + 25));
}

TEST_F(DrawListTest, FilledImagesCoverTheFilledShare) {
    RectTransform* canvas = MakeCanvas();
    Image* bar = MakeImage(canvas, "Bar", {0, 0}, {200, 100});
    bar->type = Image::Type::Filled;
    bar->sprite.id = "ui/bar";
    CanvasDrawList list;
    // Captures the list by reference, so each call measures the geometry of the latest build.
    auto area = [&] {
        float sum = 0;
        for (const UiQuad& q : list.quads) {
            // Shoelace over the four corners (a triangle repeats its last corner).
            for (int i = 0; i < 4; ++i) {
                const Vector2 &a = q.corners[i], &b = q.corners[(i + 1) % 4];
                sum += 0.5f * (a.x * b.y - b.x * a.y);
            }
        }
        // The sign of the sum depends on the winding of the corners, so only its size is compared.
        return std::fabs(sum);
    };
    struct Case {
        Image::FillMethod method;
        int origin;
        float amount;
        size_t quads;
    } cases[] = {
        // Radial amounts in eighths: each eighth of the sweep is one equal triangle.
        {Image::FillMethod::Horizontal, 0, 0.25f, 1}, {Image::FillMethod::Horizontal, 1, 0.6f, 1},
        {Image::FillMethod::Vertical, 1, 0.3f, 1},    {Image::FillMethod::Radial360, 0, 0.25f, 2},
        {Image::FillMethod::Radial360, 2, 0.625f, 5}, {Image::FillMethod::Radial360, 1, 0.0f, 0},
        {Image::FillMethod::Radial360, 3, 1.0f, 1},
    };
    // The image and the list are reused across rows, so each build has to replace the previous
    // quads. An eighth of the 200x100 rect is 2500, so amount 0.625 gives five triangles and
    // 12500. Amount 0 gives no quad, and amount 1 gives a single quad instead of eight triangles.
    for (const Case& c : cases) {
        bar->fillMethod = c.method;
        bar->fillOrigin = c.origin;
        bar->fillAmount = c.amount;
        BuildCanvasDrawList(list);
        SCOPED_TRACE(testing::Message() << "method " << int(c.method) << " origin " << c.origin
                                        << " amount " << c.amount);
        EXPECT_EQ(list.quads.size(), c.quads);
        EXPECT_NEAR(area(), 200 * 100 * c.amount, 1.0f);
        for (const UiQuad& q : list.quads) EXPECT_EQ(q.sprite, "ui/bar");
    }
    // Horizontal from the right keeps the right edge; uvs follow the geometry.
    bar->fillMethod = Image::FillMethod::Horizontal;
    // A quarter of 200 is 50, so the strip runs from x = 590 to 640 and its u coordinate starts at
    // 0.75.
    bar->fillOrigin = 1;
    bar->fillAmount = 0.25f;
    BuildCanvasDrawList(list);
    EXPECT_EQ(list.quads[0].corners[2], Vector2(540 + 100, 960 + 50));
    EXPECT_EQ(list.quads[0].corners[0], Vector2(540 + 50, 960 - 50));
    EXPECT_EQ(list.quads[0].uvs[0], Vector2(0.75f, 0));
    // Radial from the bottom, clockwise, a quarter: the bottom-left quarter of the rect.
    bar->fillMethod = Image::FillMethod::Radial360;
    bar->fillOrigin = 0;
    // The amount is still 0.25 from the step before.
    BuildCanvasDrawList(list);
    for (const UiQuad& q : list.quads)
        for (const Vector2& p : q.corners) {
            // The slack takes up float rounding for corners that lie on the centre lines.
            EXPECT_LE(p.x, 540 + 1e-3f);
            EXPECT_LE(p.y, 960 + 1e-3f);
        }
}

}  // namespace
