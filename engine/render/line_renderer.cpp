// Line and trail ribbons.
#include "engine/render/line_renderer.h"

#include <algorithm>

#include "engine/core/class_description.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/effects.h"

namespace engine {

// Turns polylines and motion trails into camera-facing quads in a DrawList. Both renderers fill
// parallel arrays of positions, widths and colours, open a batch with Begin, then hand the arrays
// to AppendRibbon, which emits one quad per segment. A trail gets its points from Advance, which
// expires old samples and lays new ones, while a line uses its positions as given. The scratch
// arrays are function statics shared by all instances, so AppendGeometry must not run on several
// threads at once.
HUSHRUN_REGISTER_TYPE(LineRenderer)
HUSHRUN_REGISTER_TYPE(TrailRenderer)

void GradientColorKey::Describe(ClassBuilder<GradientColorKey>& b) {
    b.Field("color", &GradientColorKey::color).Field("time", &GradientColorKey::time);
}

void GradientAlphaKey::Describe(ClassBuilder<GradientAlphaKey>& b) {
    b.Field("alpha", &GradientAlphaKey::alpha).Field("time", &GradientAlphaKey::time);
}

void Gradient::Describe(ClassBuilder<Gradient>& b) {
    b.Field("colorKeys", &Gradient::colorKeys).Field("alphaKeys", &Gradient::alphaKeys);
}

void LineRenderer::Describe(ClassBuilder<LineRenderer>& b) {
    b.Field("positions", &LineRenderer::positions)
        .Field("useWorldSpace", &LineRenderer::useWorldSpace);
    b.Field("loop", &LineRenderer::loop);
    b.Field("startWidth", &LineRenderer::startWidth).Field("endWidth", &LineRenderer::endWidth);
    b.Field("startColor", &LineRenderer::startColor).Field("endColor", &LineRenderer::endColor);
}

void TrailRenderer::Describe(ClassBuilder<TrailRenderer>& b) {
    b.Field("time", &TrailRenderer::time);
    b.Field("startWidth", &TrailRenderer::startWidth).Field("endWidth", &TrailRenderer::endWidth);
    b.Field("minVertexDistance", &TrailRenderer::minVertexDistance);
    b.Field("emitting", &TrailRenderer::emitting);
    b.Field("colorGradient", &TrailRenderer::colorGradient);
}

// The three arrays must each hold n entries. Fewer than two points make no segment, so nothing is
// drawn.
void AppendRibbon(DrawList& list, const Camera& camera, const Vector3* pts, const float* widths,
                  const Color* colors, size_t n) {
    if (n < 2) return;
    Vector3 eye = camera.transform()->position();
    static const Vector2 uv[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    auto side = [&](size_t i) {
        // The last point has no successor, so it reuses the direction of the segment before it.
        // The n < 2 check above keeps i - 1 valid.
        Vector3 dir = i + 1 < n ? pts[i + 1] - pts[i] : pts[i] - pts[i - 1];
        // The offset is perpendicular to both the segment and the line to the eye, which turns the
        // ribbon's flat side to the camera. With dir (1,0,0), eye offset (0,0,-10) and width 0.1,
        // the cross product is (0,10,0) and the result (0,0.05,0).
        Vector3 s = Vector3::Cross(dir, eye - pts[i]).normalized();
        return s * (widths[i] * 0.5f);
    };
    Vector3 prevSide = side(0);
    for (size_t i = 0; i + 1 < n; ++i) {
        Vector3 nextSide = side(i + 1);
        Vector3 q[4] = {pts[i] - prevSide, pts[i] + prevSide, pts[i + 1] + nextSide,
                        pts[i + 1] - nextSide};
        Color c[4] = {colors[i], colors[i], colors[i + 1], colors[i + 1]};
        list.Quad(q, uv, c);
        // Neighbouring quads share the same edge offset, so the ribbon has no gaps at bends.
        prevSide = nextSide;
    }
}

void LineRenderer::AppendGeometry(DrawList& list, const Camera& camera) {
    size_t n = positions.size();
    if (n < 2) return;
    // Scratch kept between frames so drawing does not allocate.
    static std::vector<Vector3> pts;
    static std::vector<float> widths;
    static std::vector<Color> colors;
    // A loop repeats the first point at the end: with 4 positions total is 5, and index 4 wraps to
    // 4 % 4 = 0. That closing point has t = 1, so it takes the end width and colour, not the start
    // ones.
    size_t total = loop ? n + 1 : n;
    pts.resize(total);
    widths.resize(total);
    colors.resize(total);
    for (size_t i = 0; i < total; ++i) {
        const Vector3& p = positions[i % n];
        pts[i] = useWorldSpace ? p : transform()->TransformPoint(p);
        float t = total > 1 ? static_cast<float>(i) / static_cast<float>(total - 1) : 0.0f;
        widths[i] = Mathf::Lerp(startWidth, endWidth, t);
        colors[i] = Color::Lerp(startColor, endColor, t);
    }
    // The whole line gets one distance, taken from its first point.
    float dist = (pts[0] - camera.transform()->position()).magnitude();
    // One translucent end is enough to need blending, since the colours between are interpolated.
    bool blend = startColor.a < 1.0f || endColor.a < 1.0f;
    list.Begin(nullptr, true, blend, dist, sortingOrder);
    AppendRibbon(list, camera, pts.data(), widths.data(), colors.data(), total);
}

void TrailRenderer::OnEnable() {
    Renderer::OnEnable();
    Effects::Add(this);
    points_.reserve(256);
}

// The stored points stay, so a trail enabled again still holds them until Advance expires them or
// Clear is called.
void TrailRenderer::OnDisable() {
    Renderer::OnDisable();
    Effects::Remove(this);
}

void TrailRenderer::Advance(float now) {
    if (!Exists(this) || !gameObject()->activeInHierarchy()) return;
    // Expiry comes before the emitting check, so a trail that stops emitting still runs out. With
    // time 5, a point born at 2 goes once now reaches 7.
    std::erase_if(points_, [&](const Point& p) { return now - p.birth >= time; });
    if (!emitting) return;
    Vector3 here = transform()->position();
    // Measured from the last point laid, even once it has expired, so standing still lays none.
    if (!hasLast_ || (lastLaid_ - here).sqrMagnitude() >= minVertexDistance * minVertexDistance) {
        points_.push_back({here, now});
        // Kept apart from points_, which expiry can empty while the spacing test still needs the
        // last position.
        lastLaid_ = here;
        hasLast_ = true;
    }
}

void TrailRenderer::AppendGeometry(DrawList& list, const Camera& camera) {
    size_t n = points_.size();
    if (n == 0) return;
    static std::vector<Vector3> pts;
    static std::vector<float> widths;
    static std::vector<Color> colors;
    // Head first: the object's current position, then the points from newest to oldest.
    pts.resize(n + 1);
    widths.resize(n + 1);
    colors.resize(n + 1);
    float now = points_.back().birth;
    pts[0] = transform()->position();
    widths[0] = startWidth;
    colors[0] = colorGradient.Evaluate(0.0f);
    for (size_t i = 0; i < n; ++i) {
        // points_ is stored oldest first, so this index walks it backwards: with n = 3, i = 0
        // reads entry 2.
        const Point& p = points_[n - 1 - i];
        // A time of zero or less would break the division, so such points count as fully aged.
        float t = time > 0 ? Mathf::Clamp01((now - p.birth) / time) : 1.0f;
        pts[i + 1] = p.position;
        widths[i + 1] = Mathf::Lerp(startWidth, endWidth, t);
        colors[i + 1] = colorGradient.Evaluate(t);
    }
    float dist = (pts[0] - camera.transform()->position()).magnitude();
    // Blending is always on here, whatever alpha the gradient holds.
    list.Begin(nullptr, true, true, dist, sortingOrder);
    AppendRibbon(list, camera, pts.data(), widths.data(), colors.data(), n + 1);
}

}  // namespace engine
