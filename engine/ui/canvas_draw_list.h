// The canvas draw list: what the canvases want drawn this frame, as plain records in screen
// pixels (origin bottom-left), for the renderer to turn into batches. Canvases appear in draw
// order (ascending sortingOrder), and within a canvas the commands are in hierarchy order
// (parents first, later siblings on top). Colours carry the canvas groups' alpha and any
// selectable tint. Strings are views into the widgets: valid until game code runs again.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/rect.h"
#include "engine/core/vector2.h"
#include "engine/ui/text.h"

namespace engine {

// A textured quad. A filled image may give several; a triangle is a quad whose last two
// corners coincide (draw corners 0-1-2 and 0-2-3).
struct UiQuad {
    std::array<Vector2, 4>
        corners;                 // screen pixels: bottom-left, top-left, top-right, bottom-right
    std::array<Vector2, 4> uvs;  // 0..1 across the sprite, one per corner
    Color color;
    std::string_view sprite;  // the sprite's id; empty for a plain colour
    bool clipped = false;
    Rect clipRect;  // screen pixels, when clipped
};

// One styled piece of a text.
struct UiTextRun {
    std::string_view text;  // may contain '\n'
    Color color;
    float fontSize = 0;  // screen pixels
    bool bold = false;
    bool italic = false;
};

// A text block laid into its rect by the renderer (no wrapping).
struct UiText {
    std::array<Vector2, 4> corners;  // the rect, as for quads
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1;
    uint32_t firstRun = 0;
    uint32_t runCount = 0;
    bool clipped = false;
    Rect clipRect;
};

struct CanvasDrawList {
    enum class Kind : uint8_t { Quad, Text };
    struct Command {
        Kind kind;
        uint32_t index;  // into quads or texts
    };
    struct CanvasRange {
        int sortingOrder = 0;
        uint32_t firstCommand = 0;
        uint32_t commandCount = 0;
    };

    std::vector<UiQuad> quads;
    std::vector<UiText> texts;
    std::vector<UiTextRun> runs;
    std::vector<Command> commands;
    std::vector<CanvasRange> canvases;

    // Empties the list, keeping its storage.
    void Clear();
    void AddQuad(const UiQuad& q);
    // Adds a text block; its runs must be added right after with AddRun.
    void AddText(const UiText& t);
    void AddRun(const UiTextRun& r);
};

// Lays out every enabled root canvas and fills `out` (cleared first).
void BuildCanvasDrawList(CanvasDrawList& out);

}  // namespace engine
