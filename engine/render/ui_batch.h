// UIBatch: the narrow door through which canvases (engine/ui) draw 2D overlays, free of GL types.
//
// How to use it: a canvas module registers its own Subsystem whose Render() runs with a priority
// between RenderSystem::SCENE_PRIORITY and RenderSystem::OVERLAY_PRIORITY (e.g. 2000). In it,
// call the functions below; they are recorded and drawn, in call order (painter's order: later
// calls over earlier ones), after every 3D camera and the debug lines, with alpha blending and no
// depth test. Coordinates are screen pixels, origin bottom-left (Screen::width x height).
// Headless (no render context) every call returns at once and nothing is kept, so canvases can
// run the same code path in tests. active() says whether anything will be drawn.
#pragma once

#include <vector>

#include "engine/core/color.h"
#include "engine/core/rect.h"
#include "engine/core/vector2.h"
#include "engine/render/font.h"

namespace engine {

class Texture2D;
class Sprite;

class UIBatch {
public:
    // True while a render context exists (drawing is recorded).
    static bool active();
    // A textured quad. corners: bottom-left, top-left, top-right, bottom-right in screen pixels;
    // uv: the texture rect (0..1, v up); texture null draws flat colour.
    static void DrawQuad(const Vector2 corners[4], const Rect& uv, Texture2D* texture,
                         const Color& color);
    // The same with one texture coordinate per corner (a filled image's triangles).
    static void DrawQuad(const Vector2 corners[4], const Vector2 uvs[4], Texture2D* texture,
                         const Color& color);
    // A sprite's atlas rect on an axis-aligned screen rect.
    static void DrawSprite(const Rect& screenRect, const Sprite& sprite, const Color& color);
    // Styled runs laid out in a screen rect (see LayoutText); each run's colour is multiplied by
    // `tint` (canvas group alpha and the like). Wraps at spaces when `wrap`.
    static void DrawText(const std::vector<TextRun>& runs, const Rect& screenRect,
                         TextAnchor alignment, bool wrap, const Color& tint = Color::white);
    // Clips later draws to a screen rect (intersected with the current one) until the pop.
    static void PushClipRect(const Rect& screenRect);
    static void PopClipRect();
};

}  // namespace engine
