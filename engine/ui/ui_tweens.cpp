// Canvas tweens through the tween module's getter/setter form.
#include "engine/ui/ui_tweens.h"

#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace engine {

// The lambdas hold checked handles: a tween outliving its target must not touch freed memory
// (the runner also drops it once the target is gone).
TweenHandle UiTweens::AnchorPos(RectTransform* rt, const Vector2& end, float duration) {
    Ref<RectTransform> r(rt);
    return Tweens::To([r] { return r ? r->anchoredPosition() : Vector2::zero; },
                      [r](Vector2 v) {
                          if (r) r->SetAnchoredPosition(v);
                      },
                      end, duration, rt);
}

TweenHandle UiTweens::AnchorPosX(RectTransform* rt, float end, float duration) {
    Ref<RectTransform> r(rt);
    return Tweens::To([r] { return r ? r->anchoredPosition().x : 0.0f; },
                      [r](float x) {
                          if (r) r->SetAnchoredPosition(Vector2(x, r->anchoredPosition().y));
                      },
                      end, duration, rt);
}

TweenHandle UiTweens::AnchorPosY(RectTransform* rt, float end, float duration) {
    Ref<RectTransform> r(rt);
    return Tweens::To([r] { return r ? r->anchoredPosition().y : 0.0f; },
                      [r](float y) {
                          if (r) r->SetAnchoredPosition(Vector2(r->anchoredPosition().x, y));
                      },
                      end, duration, rt);
}

TweenHandle UiTweens::Size(RectTransform* rt, const Vector2& end, float duration) {
    Ref<RectTransform> r(rt);
    return Tweens::To([r] { return r ? r->sizeDelta() : Vector2::zero; },
                      [r](Vector2 v) {
                          if (r) r->SetSizeDelta(v);
                      },
                      end, duration, rt);
}

TweenHandle UiTweens::AnchorMin(RectTransform* rt, const Vector2& end, float duration) {
    Ref<RectTransform> r(rt);
    return Tweens::To([r] { return r ? r->anchorMin() : Vector2::zero; },
                      [r](Vector2 v) {
                          if (r) r->SetAnchorMin(v);
                      },
                      end, duration, rt);
}

TweenHandle UiTweens::AnchorMax(RectTransform* rt, const Vector2& end, float duration) {
    Ref<RectTransform> r(rt);
    return Tweens::To([r] { return r ? r->anchorMax() : Vector2::zero; },
                      [r](Vector2 v) {
                          if (r) r->SetAnchorMax(v);
                      },
                      end, duration, rt);
}

TweenHandle UiTweens::Fade(CanvasGroup* group, float end, float duration) {
    Ref<CanvasGroup> g(group);
    return Tweens::To([g] { return g ? g->alpha : 0.0f; },
                      [g](float a) {
                          if (g) g->alpha = a;
                      },
                      end, duration, group);
}

TweenHandle UiTweens::Color(Graphic* graphic, const engine::Color& end, float duration) {
    Ref<Graphic> g(graphic);
    return Tweens::To([g] { return g ? g->color : engine::Color::clear; },
                      [g](engine::Color c) {
                          if (g) g->color = c;
                      },
                      end, duration, graphic);
}

TweenHandle UiTweens::Fade(Graphic* graphic, float end, float duration) {
    Ref<Graphic> g(graphic);
    return Tweens::To([g] { return g ? g->color.a : 0.0f; },
                      [g](float a) {
                          if (g) g->color.a = a;
                      },
                      end, duration, graphic);
}

}  // namespace engine
