// Sprite quads and camera-facing text.
#include "engine/render/sprite_renderer.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/render_fields.h"
#include "engine/render/text_mesh.h"

namespace engine {

// Turns sprites and world-space text into textured quads appended to a DrawList for one camera.
// Both AppendGeometry methods open a batch with a texture, the object's distance from the camera
// and its sortingOrder, then add quads to it. A sprite follows its object's full transform, while
// text takes only position and scale from it and its axes from the camera. Text keeps its parsed
// runs between calls but lays them out again on each one.
HUSHRUN_REGISTER_TYPE(SpriteRenderer)
HUSHRUN_REGISTER_TYPE(TextMesh)

void SpriteRenderer::Describe(ClassBuilder<SpriteRenderer>& b) {
    b.Field("sprite", &SpriteRenderer::sprite).Field("color", &SpriteRenderer::color);
    b.Field("flipX", &SpriteRenderer::flipX).Field("flipY", &SpriteRenderer::flipY);
}

void TextMesh::Describe(ClassBuilder<TextMesh>& b) {
    DescribeTextAnchorNames(b);
    b.Field("text", &TextMesh::text).Field("fontSize", &TextMesh::fontSize);
    b.Field("characterSize", &TextMesh::characterSize).Field("bold", &TextMesh::bold);
    b.Field("richText", &TextMesh::richText).Field("color", &TextMesh::color);
    b.Field("anchor", &TextMesh::anchor).Field("alignment", &TextMesh::alignment);
}

// The quad is built in local units around the pivot: 64 authored pixels with a pivot of 0.5 run
// from -0.32 to 0.32. Corners and uv share one order, bottom-left, top-left, top-right,
// bottom-right, and must change together.
void SpriteRenderer::AppendGeometry(DrawList& list, const Camera& camera) {
    if (!sprite || !sprite->texture) return;
    const Transform* t = transform();
    Vector2 size = sprite->size / Sprite::pixelsPerUnit;
    float x0 = -sprite->pivot.x * size.x, y0 = -sprite->pivot.y * size.y;
    Vector3 corners[4] = {
        {x0, y0, 0}, {x0, y0 + size.y, 0}, {x0 + size.x, y0 + size.y, 0}, {x0 + size.x, y0, 0}};
    for (Vector3& c : corners) c = t->TransformPoint(c);
    const Rect& r = sprite->uvRect;
    float u0 = r.x, u1 = r.xMax(), v0 = r.y, v1 = r.yMax();
    // Flipping swaps texture coordinates only, so the quad stays put and an off-centre pivot is
    // not mirrored.
    if (flipX) std::swap(u0, u1);
    if (flipY) std::swap(v0, v1);
    Vector2 uv[4] = {{u0, v0}, {u0, v1}, {u1, v1}, {u1, v0}};
    float dist = (t->position() - camera.transform()->position()).magnitude();
    list.Begin(sprite->texture, true, true, dist, sortingOrder);
    list.Quad(corners, uv, color);
}

void TextMesh::AppendGeometry(DrawList& list, const Camera& camera) {
    if (text.empty()) return;
    // Only the inputs of the runs are compared; colour, anchor and alignment are applied below on
    // each call. parsed_ starts with empty text, so the first non-empty text is always parsed.
    if (text != parsed_.text || fontSize != parsed_.fontSize || bold != parsed_.bold ||
        richText != parsed_.richText) {
        TextRun base;
        base.size = static_cast<float>(fontSize > 0 ? fontSize : 13);
        base.bold = bold;
        if (richText) {
            ParseRichText(text, base, runs_);
        } else {
            runs_.assign(1, base);
            runs_[0].text = text;
        }
        parsed_ = {text, fontSize, bold, richText};
    }
    quads_.clear();
    // Lay out around the origin, then place the anchor point at the object.
    int a = static_cast<int>(anchor), al = static_cast<int>(alignment) % 3;
    // Keeps the column of the alignment and forces the middle row: 8 gives 2, then 5.
    TextAnchor lineAlign = static_cast<TextAnchor>(3 + al);
    Vector2 size = Font::MeasureRuns(runs_);
    Rect box(0, -size.y * 0.5f, size.x, size.y);
    LayoutText(runs_, box, lineAlign, false, quads_);
    // The box spans x from 0 to the width and y from minus to plus half the height. Anchor 0 gives
    // its top-left (0, h/2), anchor 8 its bottom-right (w, -h/2).
    float ax = (a % 3) * 0.5f * size.x, ay = (2 - a / 3) * 0.5f * size.y - size.y * 0.5f;
    const Transform* t = transform();
    const Transform* ct = camera.transform();
    float unit = characterSize * 0.1f;
    Vector3 scale = t->lossyScale();
    Vector3 right = ct->right() * (unit * scale.x), up = ct->up() * (unit * scale.y);
    Vector3 origin = t->position();
    float dist = (origin - ct->position()).magnitude();
    Texture2D* current = nullptr;
    for (const GlyphQuad& q : quads_) {
        // Glyphs may come from different textures, so a new batch starts whenever the texture
        // changes.
        if (q.texture != current || list.batches.empty()) {
            list.Begin(q.texture, true, true, dist, sortingOrder);
            current = q.texture;
        }
        float x0 = q.min.x - ax, x1 = q.max.x - ax, y0 = q.min.y - ay, y1 = q.max.y - ay;
        Vector3 p[4] = {origin + right * x0 + up * y0, origin + right * x0 + up * y1,
                        origin + right * x1 + up * y1, origin + right * x1 + up * y0};
        Vector2 uv[4] = {{q.uvMin.x, q.uvMin.y},
                         {q.uvMin.x, q.uvMax.y},
                         {q.uvMax.x, q.uvMax.y},
                         {q.uvMax.x, q.uvMin.y}};
        list.Quad(p, uv, q.color * color);
    }
}

}  // namespace engine
