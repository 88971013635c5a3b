// Font loading and baking (stb_truetype), rich-text parsing and line layout.
#include "engine/render/font.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>

#pragma GCC diagnostic push
#ifndef __clang__
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>
#pragma GCC diagnostic pop

#include "engine/core/file_io.h"
#include "engine/core/log.h"
#include "engine/core/rich_text.h"
#include "engine/render/texture.h"

namespace engine {

namespace {
// Bakes TrueType faces into a glyph atlas and turns styled text runs into positioned quads that
// sample it. The regular and bold faces load on first request and are then shared. Measuring and
// layout both go through BreakLines, so a measured size agrees with the laid-out one; it leaves
// its characters and lines in per-thread buffers that layout then walks. AddGlyphCoverage skips
// the atlas and rasterizes from the font data at the requested size.
constexpr uint32_t FIRST_CHAR = 32;
constexpr uint32_t LAST_CHAR = 0x2026;  // through the ellipsis: Latin-1, dashes, quotes
constexpr int ATLAS_SIZE = 1024;
const char* REGULAR_PATH = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* BOLD_PATH = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Must agree with the ranges packed in Font::Load: a code point accepted here but not packed there
// would get an all-zero glyph.
bool Baked(uint32_t cp) {
    return (cp >= FIRST_CHAR && cp < 0x7F) || (cp >= 0xA0 && cp <= 0xFF) ||
           (cp >= 0x2013 && cp <= 0x2026);
}
}  // namespace

// stb_truetype keeps a pointer into the file bytes rather than a copy, so they must stay in place,
// unresized, as long as info is used.
struct Font::Impl {
    std::vector<unsigned char> file;
    stbtt_fontinfo info{};
};

Font::~Font() = default;

// Needs i below s.size() and consumes at least one byte, so decoding loops end. A bad lead byte or
// a missing continuation byte yields U+FFFD; the byte that broke the sequence is not consumed and
// is decoded next.
uint32_t DecodeUtf8(std::string_view s, size_t& i) {
    unsigned char c = static_cast<unsigned char>(s[i++]);
    if (c < 0x80) return c;
    int extra = (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (extra < 0) return 0xFFFD;
    // Keeps the lead byte's payload bits. For E2 80 A6 extra is 2 and the mask 0x0F, so cp goes
    // 0x2, 0x80, 0x2026.
    uint32_t cp = c & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) >> 6) != 2) return 0xFFFD;
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return cp;
}

std::unique_ptr<Font> Font::Load(const std::string& path, std::string& error) {
    std::string bytes, readError;
    if (!ReadWholeFile(path, bytes, readError)) {
        error = "cannot read font file " + path + ": " + readError;
        return nullptr;
    }
    std::unique_ptr<Font> font(new Font());
    font->impl_ = std::make_unique<Impl>();
    auto& file = font->impl_->file;
    file.assign(bytes.begin(), bytes.end());
    // The empty check comes first because stb_truetype is given no length and would read the
    // header regardless.
    if (file.empty() || !stbtt_InitFont(&font->impl_->info, file.data(),
                                        stbtt_GetFontOffsetForIndex(file.data(), 0))) {
        error = "not a TrueType font: " + path;
        return nullptr;
    }
    const stbtt_fontinfo& info = font->impl_->info;
    int ascent, descent, lineGap;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
    // Metrics are stored for a height of one pixel and scaled by size later. Descent is negative
    // in the font, so it is negated: 1900 and -500 units give 0.79 and 0.21.
    float unit = stbtt_ScaleForPixelHeight(&info, 1.0f);
    font->ascent_ = ascent * unit;
    font->descent_ = -descent * unit;
    font->lineHeight_ = (ascent - descent + lineGap) * unit;

    // Bake the atlas: coverage packed with 2x2 oversampling for smooth scaling.
    std::vector<unsigned char> coverage(ATLAS_SIZE * ATLAS_SIZE, 0);
    stbtt_pack_context pack{};
    stbtt_PackBegin(&pack, coverage.data(), ATLAS_SIZE, ATLAS_SIZE, 0, 2, nullptr);
    stbtt_PackSetOversampling(&pack, 2, 2);
    uint32_t count = LAST_CHAR - FIRST_CHAR + 1;
    // One slot for each code point from FIRST_CHAR to LAST_CHAR, gaps included, so a glyph is
    // found by subtraction alone; slots in the gaps stay zero.
    std::vector<stbtt_packedchar> packed(count);
    struct Range {
        uint32_t first, last;
    };
    for (Range r : {Range{32, 126}, Range{0xA0, 0xFF}, Range{0x2013, 0x2026}}) {
        stbtt_PackFontRange(&pack, file.data(), 0, bakeSize, static_cast<int>(r.first),
                            static_cast<int>(r.last - r.first + 1), &packed[r.first - FIRST_CHAR]);
    }
    stbtt_PackEnd(&pack);

    font->atlas_ = std::make_unique<Texture2D>(ATLAS_SIZE, ATLAS_SIZE);
    font->atlas_->name = path;
    auto& px = font->atlas_->pixels();
    for (int y = 0; y < ATLAS_SIZE; ++y) {
        for (int x = 0; x < ATLAS_SIZE; ++x) {
            // Texture rows run from the bottom; the packer's from the top.
            size_t dst = (static_cast<size_t>(ATLAS_SIZE - 1 - y) * ATLAS_SIZE + x) * 4;
            // Colour is white throughout and only alpha carries the glyph's shape, which leaves
            // the colour to the text run.
            px[dst] = px[dst + 1] = px[dst + 2] = 255;
            px[dst + 3] = coverage[static_cast<size_t>(y) * ATLAS_SIZE + x];
        }
    }
    font->glyphs_.resize(count);
    const float inv = 1.0f / ATLAS_SIZE;
    for (uint32_t i = 0; i < count; ++i) {
        const stbtt_packedchar& p = packed[i];
        Glyph& g = font->glyphs_[i];
        g.u0 = p.x0 * inv;
        g.u1 = p.x1 * inv;
        // Flipped to match the rows reversed above: a glyph in packer rows 0 to 20 gets v1 = 1 and
        // v0 = 1 - 20/1024, about 0.98.
        g.v0 = 1.0f - p.y1 * inv;
        g.v1 = 1.0f - p.y0 * inv;
        g.x0 = p.xoff;
        g.x1 = p.xoff2;
        // The packer's offsets grow downward from the baseline, these upward: yoff -30 and yoff2 6
        // become y1 30 and y0 -6.
        g.y0 = -p.yoff2;
        g.y1 = -p.yoff;
        g.advance = p.xadvance;
    }
    return font;
}

namespace {
std::unique_ptr<Font> sharedFonts[2];
}  // namespace

// Unlike Get, this does not load anything: it returns null until Get has succeeded for that
// weight.
Font* Font::Loaded(bool bold) {
    return sharedFonts[bold ? 1 : 0].get();
}

Font* Font::Get(bool bold) {
    auto& fonts = sharedFonts;
    static bool tried[2] = {false, false};
    int k = bold ? 1 : 0;
    if (!tried[k]) {
        // Set before loading, so a missing font is tried and logged once per weight; later calls
        // just return null.
        tried[k] = true;
        std::string error;
        fonts[k] = Load(bold ? BOLD_PATH : REGULAR_PATH, error);
        if (!fonts[k]) Log::Error("Font", error + " (install fonts-dejavu-core)");
    }
    return fonts[k].get();
}

const Glyph& Font::GetGlyph(uint32_t cp) const {
    // The question mark is itself baked, so the index below stays in range for whatever code point
    // comes in.
    if (!Baked(cp)) cp = '?';
    return glyphs_[cp - FIRST_CHAR];
}

float Font::Advance(uint32_t cp, float size) const {
    return GetGlyph(cp).advance * size / bakeSize;
}

// ---- rich text ----

// The markup is parsed once, by the engine's rich-text reader; runs take the base style where a
// tag leaves it unset.
void ParseRichText(std::string_view text, const TextRun& base, std::vector<TextRun>& out) {
    // Clearing comes before base is copied, so base must not be an element of out.
    out.clear();
    thread_local std::vector<RichTextRun> parsed;
    engine::ParseRichText(text, parsed);
    for (const RichTextRun& r : parsed) {
        TextRun run = base;
        run.text = r.text;
        if (r.hasColor) run.color = r.color;
        if (r.size > 0) run.size = r.size;
        // Markup can add bold but not take it away from a bold base.
        run.bold = base.bold || r.bold;
        out.push_back(std::move(run));
    }
}

// ---- layout ----

namespace {

struct Item {
    uint32_t cp;
    uint32_t run;
    float advance;
};
// The space or newline that caused the break lies outside the range, at index end.
struct Line {
    size_t start, end;  // items [start, end)
    float width;
    float size;  // largest size on the line
};

// Breaks runs into lines; items and lines are kept between calls so layout does not allocate.
float BreakLines(const std::vector<TextRun>& runs, float wrapWidth, std::vector<Item>& items,
                 std::vector<Line>& lines) {
    // All runs are flattened into one list of characters first, so a word spanning several runs
    // still wraps as a whole.
    items.clear();
    lines.clear();
    for (uint32_t r = 0; r < runs.size(); ++r) {
        const TextRun& run = runs[r];
        Font* font = Font::Get(run.bold);
        for (size_t i = 0; i < run.text.size();) {
            uint32_t cp = DecodeUtf8(run.text, i);
            float adv = (cp == '\n' || !font) ? 0.0f : font->Advance(cp, run.size);
            items.push_back({cp, r, adv});
        }
    }
    float fallbackSize = runs.empty() ? 14.0f : runs[0].size;
    size_t start = 0, lastSpace = SIZE_MAX;
    float width = 0.0f;
    // An empty line takes the size of the character at its start, normally its newline; past the
    // last character it takes the first run's size, so blank lines still have height.
    auto lineSize = [&](size_t a, size_t b) {
        float s = 0.0f;
        for (size_t k = a; k < b; ++k) s = std::max(s, runs[items[k].run].size);
        if (s == 0.0f) s = a < items.size() ? runs[items[a].run].size : fallbackSize;
        return s;
    };
    auto widthOf = [&](size_t a, size_t b) {
        float w = 0.0f;
        for (size_t k = a; k < b; ++k) w += items[k].advance;
        return w;
    };
    for (size_t k = 0; k < items.size(); ++k) {
        const Item& it = items[k];
        if (it.cp == '\n') {
            lines.push_back({start, k, width, lineSize(start, k)});
            start = k + 1;
            width = 0.0f;
            lastSpace = SIZE_MAX;
            continue;
        }
        // Breaks at the last space once a character would overflow. With width 50 and 10 per
        // character, "aaa bbb" overflows at the second b: the first line is "aaa" with width 30,
        // and the next starts with width 10 before that b is added. A word with no space before it
        // on its line runs over, and a wrapWidth of 0 turns wrapping off.
        if (wrapWidth > 0.0f && width + it.advance > wrapWidth && it.cp != ' ' &&
            lastSpace != SIZE_MAX && lastSpace >= start) {
            lines.push_back(
                {start, lastSpace, widthOf(start, lastSpace), lineSize(start, lastSpace)});
            start = lastSpace + 1;
            width = widthOf(start, k);
            lastSpace = SIZE_MAX;
        }
        if (it.cp == ' ') lastSpace = k;
        width += it.advance;
    }
    // Added unconditionally, so empty text still measures one line high and a trailing newline
    // opens another line.
    lines.push_back({start, items.size(), width, lineSize(start, items.size())});
    float widest = 0.0f;
    for (Line& l : lines) {
        // Spaces at the end of a line take no room.
        size_t e = l.end;
        while (e > l.start && items[e - 1].cp == ' ') l.width -= items[--e].advance;
        widest = std::max(widest, l.width);
    }
    return widest;
}

// Uses the regular face even for bold text; LayoutText steps its lines by the same rule, and the
// two must stay equal for vertical alignment to hold.
float TotalHeight(const std::vector<Line>& lines) {
    Font* font = Font::Get(false);
    float h = 0.0f;
    for (const Line& l : lines) h += font ? font->LineHeight(l.size) : l.size * 1.2f;
    return h;
}

// Each BreakLines call through these overwrites the previous result on the thread, so the contents
// must be used before anything else is measured.
thread_local std::vector<Item> tItems;
thread_local std::vector<Line> tLines;

}  // namespace

Vector2 Font::MeasureRuns(const std::vector<TextRun>& runs, float wrapWidth) {
    float w = BreakLines(runs, wrapWidth, tItems, tLines);
    return {w, TotalHeight(tLines)};
}

Vector2 Font::MeasureText(std::string_view text, float size, bool bold, float wrapWidth) {
    thread_local std::vector<TextRun> runs(1);
    runs[0].text.assign(text);
    runs[0].size = size;
    runs[0].bold = bold;
    return MeasureRuns(runs, wrapWidth);
}

// Appends to out without clearing it, so several texts can share one list. Text larger than the
// rect is not clipped, and y runs upward.
Vector2 LayoutText(const std::vector<TextRun>& runs, const Rect& rect, TextAnchor alignment,
                   bool wrap, std::vector<GlyphQuad>& out) {
    float widest = BreakLines(runs, wrap ? rect.width : 0.0f, tItems, tLines);
    float total = TotalHeight(tLines);
    int a = static_cast<int>(alignment);
    // Relies on TextAnchor counting row by row, three columns each: value 5 is row 1, column 2,
    // middle right.
    int row = a / 3, col = a % 3;  // row 0 upper, col 0 left
    // For a rect from y 0 to 100 and 40 of text, top is 100, 70 or 40 for upper, middle and lower.
    float top = row == 0 ? rect.yMax() : row == 1 ? rect.center().y + total * 0.5f : rect.y + total;
    Font* regular = Font::Get(false);
    float y = top;
    for (const Line& line : tLines) {
        float lineH = regular ? regular->LineHeight(line.size) : line.size * 1.2f;
        float ascent = regular ? regular->Ascent(line.size) : line.size;
        // Half the line's spare height goes above the ascent: with lineH 24, ascent 18 and descent
        // 4 the baseline is y - 19.
        float baseline =
            y - ascent - (lineH - ascent - (regular ? regular->Descent(line.size) : 0)) * 0.5f;
        float x = col == 0   ? rect.x
                  : col == 1 ? rect.center().x - line.width * 0.5f
                             : rect.xMax() - line.width;
        for (size_t k = line.start; k < line.end; ++k) {
            const Item& it = tItems[k];
            const TextRun& run = runs[it.run];
            Font* font = Font::Get(run.bold);
            // Spaces get no quad but still advance x below.
            if (font && it.cp != ' ') {
                const Glyph& g = font->GetGlyph(it.cp);
                float s = run.size / Font::bakeSize;
                out.push_back({{x + g.x0 * s, baseline + g.y0 * s},
                               {x + g.x1 * s, baseline + g.y1 * s},
                               {g.u0, g.v0},
                               {g.u1, g.v1},
                               run.color,
                               font->atlas()});
            }
            x += it.advance;
        }
        y -= lineH;
    }
    return {widest, total};
}

}  // namespace engine

namespace engine {

// Adds one character, centred by its bitmap box rather than its baseline, to a w by h buffer whose
// rows run from the bottom. coverage must already hold w * h values. False means that the font is
// unavailable; a blank character counts as success.
bool AddGlyphCoverage(uint32_t cp, bool bold, float pixelSize, float cx, float cy, int w, int h,
                      std::vector<float>& coverage) {
    Font* font = Font::Get(bold);
    if (!font) return false;
    const stbtt_fontinfo& info = font->impl_->info;
    float scale = stbtt_ScaleForPixelHeight(&info, pixelSize);
    int gw = 0, gh = 0, xoff = 0, yoff = 0;
    unsigned char* bmp =
        stbtt_GetCodepointBitmap(&info, scale, scale, static_cast<int>(cp), &gw, &gh, &xoff, &yoff);
    if (!bmp) return true;  // a blank character
    int left = static_cast<int>(std::lround(cx - gw * 0.5f));
    int bottom = static_cast<int>(std::lround(cy - gh * 0.5f));
    for (int gy = 0; gy < gh; ++gy) {
        int y = bottom + (gh - 1 - gy);  // bitmap rows run from the top
        // Pixels outside the buffer are skipped, so a character may hang over its edge.
        if (y < 0 || y >= h) continue;
        for (int gx = 0; gx < gw; ++gx) {
            int x = left + gx;
            if (x < 0 || x >= w) continue;
            float& c = coverage[static_cast<size_t>(y) * w + x];
            // Accumulates and saturates at 1, so overlapping characters merge instead of replacing
            // each other.
            c = std::min(1.0f, c + bmp[gy * gw + gx] / 255.0f);
        }
    }
    stbtt_FreeBitmap(bmp, nullptr);
    return true;
}

}  // namespace engine
