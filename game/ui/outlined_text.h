// OutlinedText: a text drawn over a dark outline and a drop shadow, so that bold white words
// stay readable over any part of a bright level. The outline is the text drawn again in the
// outline colour at eight offsets around it, the shadow once more below; all of it fades with
// the text's own alpha.
#pragma once

#include "engine/core/class_description.h"
#include "engine/core/color.h"
#include "engine/core/vector2.h"
#include "engine/ui/text.h"

namespace game {

class OutlinedText : public engine::Text {
    HUSHRUN_TYPE(OutlinedText, engine::Text)

public:
    engine::Color outlineColor{0.09f, 0.1f, 0.16f, 1};
    // Reference units; 0 draws no outline.
    float outlineWidth = 4;
    engine::Color shadowColor{0.09f, 0.1f, 0.16f, 0.55f};
    // Reference units (x right, y up); zero draws no shadow.
    engine::Vector2 shadowOffset{0, -6};
    // Draws every run bold (numbers set from code carry no tags).
    bool bold = true;

    void PopulateDrawList(engine::CanvasDrawList& list,
                          const engine::CanvasWalkState& state) const override;

    static void Describe(engine::ClassBuilder<OutlinedText>& b);

private:
    // Makes the runs of the text entry just added bold, when asked.
    void Embolden(engine::CanvasDrawList& list, size_t before) const;
    // Adds the text once more, moved by `offset` reference units and recoloured.
    void AddCopy(engine::CanvasDrawList& list, const engine::CanvasWalkState& state,
                 const engine::Vector2& offset, const engine::Color& tint) const;
};

}  // namespace game
