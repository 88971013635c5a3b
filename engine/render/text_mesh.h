// TextMesh: world-space text that always faces the camera (it turns with the camera, so it stays
// readable from any side). A line of fontSize pixels is fontSize * characterSize / 10 world units
// tall; the anchor says which point of the text block sits at the object's position.
#pragma once

#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/render/font.h"
#include "engine/render/renderer.h"

namespace engine {

class TextMesh : public Renderer {
    HUSHRUN_TYPE(TextMesh, Renderer)

public:
    std::string text;
    int fontSize = 13;
    float characterSize = 1.0f;
    bool bold = false;
    bool richText = true;
    Color color = Color::white;
    TextAnchor anchor = TextAnchor::MiddleCenter;
    // Line alignment inside the block: UpperLeft/MiddleLeft/LowerLeft all mean left, and so on.
    TextAnchor alignment = TextAnchor::MiddleCenter;

    void AppendGeometry(DrawList& list, const Camera& camera) override;

    static void Describe(ClassBuilder<TextMesh>& b);

private:
    // The fields runs_ were made from.
    struct Parsed {
        std::string text;
        int fontSize = 0;
        bool bold = false, richText = false;
    };
    Parsed parsed_;
    std::vector<TextRun> runs_;
    std::vector<GlyphQuad> quads_;
};

}  // namespace engine
