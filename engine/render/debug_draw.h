// Debug lines: drawn over the scene (no depth test) while Renderer::debugDrawing is on; lines
// asked for while it is off are dropped, not kept for later. A line with a duration of 0 shows
// in the next render phase (that of the frame it was drawn in); a longer one for that many
// seconds of unscaled time, and at least once. Unscaled, so lines drawn while the game is paused
// (time scale 0) still retire instead of piling up.
#pragma once

#include <vector>

#include "engine/core/color.h"
#include "engine/core/vector3.h"

namespace engine {

class Debug {
public:
    static void DrawLine(const Vector3& start, const Vector3& end,
                         const Color& color = Color::white, float duration = 0.0f);
    // From start along dir (its length is the line's length).
    static void DrawRay(const Vector3& start, const Vector3& dir, const Color& color = Color::white,
                        float duration = 0.0f) {
        DrawLine(start, start + dir, color, duration);
    }

    struct Line {
        Vector3 start, end;
        Color color;
        float expires;  // unscaled time
        bool shown;     // has been through a render phase
    };
    // The lines to draw this frame.
    static const std::vector<Line>& lines();
    // Drops the lines that have had their time (the effects clock calls it before drawing).
    static void Prune();
    static void Clear();
};

}  // namespace engine
