// Fonts and text: DejaVu Sans (regular and bold) loaded on the CPU with stb_truetype, a glyph
// atlas per font, rich-text runs and line layout. Everything here works headless, so canvas
// layout can measure text without a GL context.
//
// Units: sizes and positions are pixels (or whatever unit the caller's size is in: layout scales
// linearly). Layout y grows upwards, like the screen.
// Rich text: <color=#RRGGBB>, <color=#RRGGBBAA> or a colour name (red, green, blue, white, black,
// yellow, cyan, magenta, grey/gray, orange) ... </color>, <b>...</b>, <size=N>...</size>, and
// <i>...</i> (accepted, drawn upright: we ship no italic face). Tags nest; a tag that does not
// parse, or a closing tag with nothing open, stays in the text as written; tags left open run to
// the end.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/rect.h"
#include "engine/core/text_anchor.h"
#include "engine/core/vector2.h"

namespace engine {

class Texture2D;
// Adds one character's coverage (0..1) to a w x h buffer (rows from the bottom), its ink box
// centred on (cx, cy) pixels, at `pixelSize`. For authored sprites; false when no font loads.
bool AddGlyphCoverage(uint32_t codepoint, bool bold, float pixelSize, float cx, float cy, int w,
                      int h, std::vector<float>& coverage);

// A stretch of text with one style.
struct TextRun {
    std::string text;  // UTF-8, tags removed
    Color color = Color::white;
    float size = 14.0f;
    bool bold = false;
};

// Splits rich text into runs; the base style applies outside tags. Clears `out` first.
void ParseRichText(std::string_view text, const TextRun& baseStyle, std::vector<TextRun>& out);

// One baked glyph, in atlas pixels of the bake size.
struct Glyph {
    float u0, v0, u1, v1;  // uv rect in the atlas (v up)
    float x0, y0, x1, y1;  // quad relative to the pen on the baseline, y up
    float advance;
};

class Font {
public:
    // The shared regular or bold face; null (with the error logged once) when it cannot load.
    static Font* Get(bool bold = false);
    // The shared face when it has been loaded already, else null (never loads).
    static Font* Loaded(bool bold);
    // Loads a TrueType file; null and `error` set when the file is missing or unreadable.
    static std::unique_ptr<Font> Load(const std::string& path, std::string& error);
    ~Font();

    // Distance between baselines, and the ascent above / descent below the baseline, at `size`.
    float LineHeight(float size) const { return lineHeight_ * size; }
    float Ascent(float size) const { return ascent_ * size; }
    float Descent(float size) const { return descent_ * size; }
    // Pen advance of one character at `size`.
    float Advance(uint32_t codepoint, float size) const;
    // The baked glyph (the replacement '?' for characters we did not bake).
    const Glyph& GetGlyph(uint32_t codepoint) const;
    // Glyph metrics are in units of the bake size; multiply by size / bakeSize.
    static constexpr float bakeSize = 48.0f;
    // The atlas: white RGB, coverage in alpha.
    Texture2D* atlas() const { return atlas_.get(); }

    // Width and height of plain text (no tags) at `size`; lines break at '\n' and, when
    // wrapWidth > 0, at spaces to fit it.
    static Vector2 MeasureText(std::string_view text, float size, bool bold = false,
                               float wrapWidth = 0.0f);
    // Width and height of styled runs.
    static Vector2 MeasureRuns(const std::vector<TextRun>& runs, float wrapWidth = 0.0f);

private:
    friend bool AddGlyphCoverage(uint32_t, bool, float, float, float, int, int,
                                 std::vector<float>&);
    Font() = default;
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::unique_ptr<Texture2D> atlas_;
    std::vector<Glyph> glyphs_;                                 // indexed by codepoint - firstChar
    float lineHeight_ = 1.0f, ascent_ = 0.8f, descent_ = 0.2f;  // per unit of size
};

// A glyph placed by layout: a quad, its uvs in its font's atlas, and its colour.
struct GlyphQuad {
    Vector2 min, max;
    Vector2 uvMin, uvMax;
    Color color;
    Texture2D* texture;
};

// Lays runs out inside `rect` (y up) with the alignment; wraps at spaces when `wrap` is set.
// Appends to `out` (no allocation once it has grown) and returns the size the text takes.
Vector2 LayoutText(const std::vector<TextRun>& runs, const Rect& rect, TextAnchor alignment,
                   bool wrap, std::vector<GlyphQuad>& out);

// Decodes one UTF-8 character at text[i] and moves i past it (U+FFFD for broken bytes).
uint32_t DecodeUtf8(std::string_view text, size_t& i);

}  // namespace engine
