// Graphic basics shared by images and texts.
#include "engine/ui/graphic.h"

#include "engine/core/class_description.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/internal/canvas_walk_internal.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {
// Not creatable from content, but its fields are every image's and text's.
[[maybe_unused]] const bool graphicDescribed = [] {
    detail::RegisterDescription<Graphic>();
    return true;
}();
}  // namespace

void Graphic::Describe(ClassBuilder<Graphic>& b) {
    b.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
}

// Null when the object has a plain Transform instead of a RectTransform, so callers check the
// result.
RectTransform* Graphic::rectTransform() const {
    return dynamic_cast<RectTransform*>(transform());
}

Canvas* Graphic::canvas() const {
    return GetComponentInParent<Canvas>();
}

// Takes the point back into local space, where the pivot is the origin: a 100x40 rect with pivot
// (0.5, 0.5) starts at (-50, -20). It reads the cached layout, so a canvas walk must have laid out
// the rect first. A map with no inverse, such as one with zero scale, is never hit.
bool Graphic::Raycast(const Vector2& screenPoint) const {
    RectTransform* rt = rectTransform();
    if (!rt) return false;
    Affine2D inv;
    if (!rt->cachedToScreen().Inverse(inv)) return false;
    Vector2 local = inv.Apply(screenPoint);
    Vector2 size = rt->cachedSize();
    Vector2 min = -Vector2::Scale(rt->pivot(), size);
    return Rect(min, size).Contains(local);
}

Color Graphic::DrawColor(const Color& base, const CanvasWalkState& state) const {
    Color c = base * tint_;
    // The group alpha scales only the alpha channel, so a fading group leaves the hue alone.
    c.a *= state.alpha;
    return c;
}

}  // namespace engine
