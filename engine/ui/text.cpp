// Text: cached rich-text runs, measurement and its draw items.
#include "engine/ui/text.h"

#include "engine/core/class_description.h"

#include <cmath>

#include "engine/ui/canvas_draw_list.h"
#include "engine/ui/internal/canvas_walk_internal.h"
#include "engine/ui/rect_transform.h"

namespace engine {

// The text is parsed into styled runs, which are cached and shared by measurement and drawing. The
// preferred sizes walk those runs split into lines, taking widths from the installed measurer or
// from an estimate. PopulateDrawList instead passes whole runs on, newlines included, with sizes
// converted to screen pixels.
HUSHRUN_REGISTER_TYPE(Text)

void Text::Describe(ClassBuilder<Text>& b) {
    DescribeTextAnchorNames(b);
    b.Field("text", &Text::text).Field("fontSize", &Text::fontSize);
    b.Field("alignment", &Text::alignment).Field("supportRichText", &Text::supportRichText);
    b.Field("lineSpacing", &Text::lineSpacing);
}

namespace {

// One measurer serves all Text objects. The local static is built on first use, so SetMeasurer may
// be called during static initialisation.
TextMeasurer& Measurer() {
    static TextMeasurer m;
    return m;
}

// Calls f(lineIndex, segment, run) for every piece of every line, splitting runs at '\n'.
template <class F>
int EachSegment(const std::vector<RichTextRun>& runs, F&& f) {
    // The line index carries over between runs, since a run may end mid-line. Runs "a\nb" and "c"
    // give (0, a), (1, b), (1, c) and a count of 2; a trailing newline yields an empty piece on a
    // further line.
    int line = 0;
    for (const RichTextRun& r : runs) {
        std::string_view rest = r.text;
        for (;;) {
            size_t nl = rest.find('\n');
            f(line, rest.substr(0, nl), r);
            if (nl == std::string_view::npos) break;
            rest = rest.substr(nl + 1);
            ++line;
        }
    }
    return line + 1;
}

}  // namespace

float Text::RunSize(const RichTextRun& r) const {
    return r.size > 0 ? r.size : static_cast<float>(fontSize);
}

void Text::SetMeasurer(TextMeasurer measurer) {
    Measurer() = std::move(measurer);
}

float Text::Measure(std::string_view line, float size, bool bold) {
    if (Measurer()) return Measurer()(line, size, bold);
    // Fallback without a measurer: half the font size per code point. UTF-8 continuation bytes are
    // skipped, so three characters at size 20 give 30 even when some take several bytes.
    int codePoints = 0;
    for (char c : line)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++codePoints;
    return 0.5f * size * static_cast<float>(codePoints);
}

const std::vector<RichTextRun>& Text::runs() const {
    // The text and rich-text fields can be assigned directly, so changes are found by comparing
    // with the values last parsed. The parsed_ flag forces the first parse, even of an empty text.
    if (!parsed_ || parsedRich_ != supportRichText || parsedText_ != text) {
        if (supportRichText) {
            ParseRichText(text, runs_);
        } else {
            runs_.clear();
            if (!text.empty()) {
                RichTextRun plain;
                plain.text = text;
                runs_.push_back(plain);
            }
        }
        parsedText_ = text;
        parsedRich_ = supportRichText;
        parsed_ = true;
    }
    return runs_;
}

float Text::preferredWidth() const {
    float widest = 0, lineWidth = 0;
    int currentLine = 0;
    EachSegment(runs(), [&](int line, std::string_view seg, const RichTextRun& r) {
        if (line != currentLine) {
            widest = Mathf::Max(widest, lineWidth);
            lineWidth = 0;
            currentLine = line;
        }
        lineWidth += Measure(seg, RunSize(r), r.bold);
    });
    // The callback closes a line only when the next one begins, so the last line is compared here.
    return Mathf::Max(widest, lineWidth);
}

// Each line is as tall as its largest run, times lineSpacing: lines of sizes 20 and 30 at spacing
// 1 give 50. A blank line still counts, because its empty piece carries its run's size.
float Text::preferredHeight() const {
    if (runs().empty()) return 0;
    float total = 0, lineMax = 0;
    int currentLine = 0;
    EachSegment(runs(), [&](int line, std::string_view, const RichTextRun& r) {
        if (line != currentLine) {
            total += (lineMax > 0 ? lineMax : static_cast<float>(fontSize)) * lineSpacing;
            lineMax = 0;
            currentLine = line;
        }
        lineMax = Mathf::Max(lineMax, RunSize(r));
    });
    return total + (lineMax > 0 ? lineMax : static_cast<float>(fontSize)) * lineSpacing;
}

void Text::PopulateDrawList(CanvasDrawList& list, const CanvasWalkState& state) const {
    RectTransform* rt = rectTransform();
    const auto& styled = runs();
    if (!rt || styled.empty()) return;
    // Reads the map cached by the last layout, so the rect must be laid out before this is called.
    const Affine2D& m = rt->cachedToScreen();
    UiText t;
    t.corners = ScreenCorners(*rt);
    t.alignment = alignment;
    t.lineSpacing = lineSpacing;
    t.clipped = state.clipped;
    t.clipRect = state.clip;
    // The text entry goes in before its runs, which are added one by one below.
    list.AddText(t);
    // Font sizes go out in screen pixels: the vertical scale of the rect's screen map.
    float pixelsPerUnit = std::sqrt(m.m01 * m.m01 + m.m11 * m.m11);
    for (const RichTextRun& r : styled) {
        UiTextRun run;
        run.text = r.text;
        // A tagged colour replaces the text's colour but still fades with the text's alpha.
        Color base =
            r.hasColor ? Color(r.color.r, r.color.g, r.color.b, r.color.a * color.a) : color;
        run.color = DrawColor(base, state);
        run.fontSize = RunSize(r) * pixelsPerUnit;
        run.bold = r.bold;
        run.italic = r.italic;
        list.AddRun(run);
    }
}

}  // namespace engine
