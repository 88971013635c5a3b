// OutlinedText: copies of the text's draw entry behind it.
#include "game/ui/outlined_text.h"

#include <cmath>

#include "engine/ui/canvas_draw_list.h"
#include "engine/ui/rect_transform.h"

namespace game {

// Draws the text as several entries in the canvas draw list, back to front: one shadow copy, eight
// outline copies, then the text itself. A copy is made by running the base class's own drawing
// again and then moving and recolouring the entry it appended, so layout and wrapping match the
// real text. The real text goes last so that it lies over its copies.
HUSHRUN_REGISTER_TYPE(OutlinedText)

void OutlinedText::Describe(engine::ClassBuilder<OutlinedText>& b) {
    b.Field("outlineColor", &OutlinedText::outlineColor)
        .Field("outlineWidth", &OutlinedText::outlineWidth)
        .Field("shadowColor", &OutlinedText::shadowColor)
        .Field("shadowOffset", &OutlinedText::shadowOffset)
        .Field("bold", &OutlinedText::bold);
}

void OutlinedText::PopulateDrawList(engine::CanvasDrawList& list,
                                    const engine::CanvasWalkState& state) const {
    if (shadowOffset.x != 0 || shadowOffset.y != 0) AddCopy(list, state, shadowOffset, shadowColor);
    if (outlineWidth > 0) {
        // Eight directions, the diagonals pulled in so the outline is about equally thick.
        constexpr float D = 0.7071f;
        // With a width of 4 a diagonal copy moves 2.83 units on each axis, which is again 4 units
        // in all.
        const engine::Vector2 dirs[8] = {{1, 0}, {-1, 0}, {0, 1},  {0, -1},
                                         {D, D}, {-D, D}, {D, -D}, {-D, -D}};
        for (const engine::Vector2& d : dirs) AddCopy(list, state, d * outlineWidth, outlineColor);
    }
    const size_t before = list.texts.size();
    engine::Text::PopulateDrawList(list, state);
    Embolden(list, before);
}

void OutlinedText::Embolden(engine::CanvasDrawList& list, size_t before) const {
    // An unchanged count means the base class added nothing. back() would then be another
    // element's entry, or there would be none.
    if (!bold || list.texts.size() == before) return;
    const engine::UiText& t = list.texts.back();
    for (uint32_t i = 0; i < t.runCount; ++i) list.runs[t.firstRun + i].bold = true;
}

void OutlinedText::AddCopy(engine::CanvasDrawList& list, const engine::CanvasWalkState& state,
                           const engine::Vector2& offset, const engine::Color& tint) const {
    const size_t before = list.texts.size();
    engine::Text::PopulateDrawList(list, state);
    if (list.texts.size() == before) return;
    Embolden(list, before);
    engine::UiText& t = list.texts.back();
    // The offset in screen pixels: through the rect's screen map, without its translation.
    engine::RectTransform* rt = rectTransform();
    const engine::Affine2D& m = rt->cachedToScreen();
    // The corners are already in screen space, so only the scale and rotation apply. Under a plain
    // 2x scale an offset of (4, 0) becomes (8, 0); adding the translation too would throw the copy
    // across the screen.
    const engine::Vector2 px(m.m00 * offset.x + m.m01 * offset.y,
                             m.m10 * offset.x + m.m11 * offset.y);
    for (engine::Vector2& c : t.corners) c = c + px;
    for (uint32_t i = 0; i < t.runCount; ++i) {
        engine::UiTextRun& r = list.runs[t.firstRun + i];
        // The tint replaces the run's colour but is multiplied by its alpha: a 0.55 shadow under
        // half-faded text is drawn at 0.275.
        r.color = engine::Color(tint.r, tint.g, tint.b, tint.a * r.color.a);
    }
}

}  // namespace game
