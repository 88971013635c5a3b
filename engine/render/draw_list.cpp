// DrawList batching.
#include "engine/render/draw_list.h"

namespace engine {

// Collects triangles in one flat vertex array and describes them as batches, each a consecutive
// range drawn with one state. Begin must run before the first triangle after a Clear, because
// Triangle adds its count to the last batch.
DrawVertex MakeVertex(const Vector3& p, const Vector2& uv, const Color& c) {
    Color32 k(c);
    return {p.x, p.y, p.z, uv.x, uv.y, k.r, k.g, k.b, k.a};
}

void DrawList::Begin(Texture2D* texture, bool depthTest, bool blend, float sortDistance, int order,
                     const Rect* clip) {
    uint32_t at = static_cast<uint32_t>(vertices.size());
    if (!batches.empty()) {
        DrawBatch& last = batches.back();
        bool sameClip = (clip == nullptr) == !last.hasClip && (!clip || *clip == last.clip);
        // Blended batches merge only at equal distance and order, since those decide their draw
        // sequence; opaque ones ignore both. The range must also end at the current vertex count
        // to stay contiguous.
        if (last.texture == texture && last.depthTest == depthTest && last.blend == blend &&
            sameClip && last.first + last.count == at &&
            (!blend || (last.sortDistance == sortDistance && last.order == order))) {
            return;
        }
        // A batch that received no triangles is replaced, not left behind.
        if (last.count == 0) batches.pop_back();
    }
    batches.push_back({texture, at, 0, depthTest, blend, clip != nullptr, clip ? *clip : Rect(),
                       sortDistance, order});
}

void DrawList::Triangle(const DrawVertex& a, const DrawVertex& b, const DrawVertex& c) {
    vertices.push_back(a);
    vertices.push_back(b);
    vertices.push_back(c);
    batches.back().count += 3;
}

void DrawList::Quad(const Vector3 p[4], const Vector2 uv[4], const Color& color) {
    DrawVertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = MakeVertex(p[i], uv[i], color);
    // Both triangles share the diagonal from corner 0 to corner 2.
    Triangle(v[0], v[1], v[2]);
    Triangle(v[0], v[2], v[3]);
}

void DrawList::Quad(const Vector3 p[4], const Vector2 uv[4], const Color c[4]) {
    DrawVertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = MakeVertex(p[i], uv[i], c[i]);
    Triangle(v[0], v[1], v[2]);
    Triangle(v[0], v[2], v[3]);
}

}  // namespace engine
