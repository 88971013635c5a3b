// Canvas tweens through the tween module's getter/setter form.
#include "engine/ui/ui_tweens.h"

#include <functional>

#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {

// A value tween of one property of `target`, read by `get(target)` and written by
// `set(target, value)`. The lambdas hold a checked handle: a tween outliving its target must not
// touch freed memory (the runner also drops it once the target is gone).
template <class V, class T, class Get, class Set>
TweenHandle Bound(T* target, const V& end, float duration, Get get, Set set) {
    // Once r is empty the getter returns V{} and the setter writes nothing, so a late call of
    // either does no harm.
    Ref<T> r(target);
    return Tweens::To(TweenCallback<V()>([r, get] { return r ? get(*r) : V{}; }),
                      TweenCallback<void(V)>([r, set](V v) {
                          if (r) set(*r, v);
                      }),
                      end, duration, target);
}

}  // namespace

TweenHandle UiTweens::AnchorPos(RectTransform* rt, const Vector2& end, float duration) {
    return Bound<Vector2>(
        rt, end, duration, [](RectTransform& r) { return r.anchoredPosition(); },
        [](RectTransform& r, Vector2 v) { r.SetAnchoredPosition(v); });
}

// The setter reads y afresh at each step instead of fixing it at the start, so an AnchorPosY tween
// or other code can move y meanwhile. If y has become 40 when x reaches 50, the step writes {50,
// 40}.
TweenHandle UiTweens::AnchorPosX(RectTransform* rt, float end, float duration) {
    return Bound<float>(
        rt, end, duration, [](RectTransform& r) { return r.anchoredPosition().x; },
        [](RectTransform& r, float x) {
            r.SetAnchoredPosition({x, r.anchoredPosition().y});
        });
}

TweenHandle UiTweens::AnchorPosY(RectTransform* rt, float end, float duration) {
    return Bound<float>(
        rt, end, duration, [](RectTransform& r) { return r.anchoredPosition().y; },
        [](RectTransform& r, float y) {
            r.SetAnchoredPosition({r.anchoredPosition().x, y});
        });
}

// `end` is a sizeDelta: it equals the rect's size only where the anchors meet in a point, and is
// otherwise added to the span between them.
TweenHandle UiTweens::Size(RectTransform* rt, const Vector2& end, float duration) {
    return Bound<Vector2>(
        rt, end, duration, [](RectTransform& r) { return r.sizeDelta(); },
        [](RectTransform& r, Vector2 v) { r.SetSizeDelta(v); });
}

TweenHandle UiTweens::AnchorMin(RectTransform* rt, const Vector2& end, float duration) {
    return Bound<Vector2>(
        rt, end, duration, [](RectTransform& r) { return r.anchorMin(); },
        [](RectTransform& r, Vector2 v) { r.SetAnchorMin(v); });
}

TweenHandle UiTweens::AnchorMax(RectTransform* rt, const Vector2& end, float duration) {
    return Bound<Vector2>(
        rt, end, duration, [](RectTransform& r) { return r.anchorMax(); },
        [](RectTransform& r, Vector2 v) { r.SetAnchorMax(v); });
}

// Writes alpha alone. blocksRaycasts keeps its value, so a caller fading a group out must change
// that itself.
TweenHandle UiTweens::Fade(CanvasGroup* group, float end, float duration) {
    return Bound<float>(
        group, end, duration, [](CanvasGroup& g) { return g.alpha; },
        [](CanvasGroup& g, float a) { g.alpha = a; });
}

// Drives all four channels, alpha included, so a Fade running on the same graphic would write the
// same alpha. The type is spelled engine::Color because plain Color names this method here.
TweenHandle UiTweens::Color(Graphic* graphic, const engine::Color& end, float duration) {
    return Bound<engine::Color>(
        graphic, end, duration, [](Graphic& g) { return g.color; },
        [](Graphic& g, engine::Color c) { g.color = c; });
}

// Leaves r, g and b as they are at each step, so the tint can change during the fade.
TweenHandle UiTweens::Fade(Graphic* graphic, float end, float duration) {
    return Bound<float>(
        graphic, end, duration, [](Graphic& g) { return g.color.a; },
        [](Graphic& g, float a) { g.color.a = a; });
}

}  // namespace engine
