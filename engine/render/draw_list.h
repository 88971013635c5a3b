// DrawList: the renderer's per-frame buffer of coloured, textured triangles (sprites, text, lines,
// trails, particles, debug lines, canvases). Renderers append to it; it keeps its capacity from
// frame to frame, so steady-state frames do not allocate. Free of GL types.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/rect.h"
#include "engine/core/vector2.h"
#include "engine/core/vector3.h"

namespace engine {

class Texture2D;

struct DrawVertex {
    float x, y, z;
    float u, v;
    uint8_t r, g, b, a;
};

struct DrawBatch {
    Texture2D* texture;     // null: white
    uint32_t first, count;  // vertices (three per triangle)
    bool depthTest;
    bool blend;
    bool hasClip;
    Rect clip;           // screen pixels, when hasClip
    float sortDistance;  // transparent batches draw far to near
    int order;           // then by sorting order
};

class DrawList {
public:
    std::vector<DrawVertex> vertices;
    std::vector<DrawBatch> batches;

    void Clear() {
        vertices.clear();
        batches.clear();
    }
    // Starts (or continues, when the state matches the last batch) a batch.
    void Begin(Texture2D* texture, bool depthTest, bool blend, float sortDistance = 0.0f,
               int order = 0, const Rect* clip = nullptr);
    void Triangle(const DrawVertex& a, const DrawVertex& b, const DrawVertex& c);
    // A quad from corners in order bottom-left, top-left, top-right, bottom-right.
    void Quad(const Vector3 p[4], const Vector2 uv[4], const Color& color);
    void Quad(const Vector3 p[4], const Vector2 uv[4], const Color c[4]);
};

DrawVertex MakeVertex(const Vector3& p, const Vector2& uv, const Color& c);

}  // namespace engine
