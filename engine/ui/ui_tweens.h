// Tweens of canvas targets: rect transform anchored position, size and anchors, canvas group
// alpha, and graphic (image, text) colour and alpha. Each tween's target is the component, so
// Tweens::Kill(component) stops it and it dies with the component.
#pragma once

#include "engine/core/color.h"
#include "engine/core/vector2.h"
#include "engine/tween/tween.h"

namespace engine {

class RectTransform;
class CanvasGroup;
class Graphic;

class UiTweens {
public:
    static TweenHandle AnchorPos(RectTransform* rt, const Vector2& end, float duration);
    static TweenHandle AnchorPosX(RectTransform* rt, float end, float duration);
    static TweenHandle AnchorPosY(RectTransform* rt, float end, float duration);
    static TweenHandle Size(RectTransform* rt, const Vector2& end, float duration);
    static TweenHandle AnchorMin(RectTransform* rt, const Vector2& end, float duration);
    static TweenHandle AnchorMax(RectTransform* rt, const Vector2& end, float duration);
    static TweenHandle Fade(CanvasGroup* group, float end, float duration);
    static TweenHandle Color(Graphic* graphic, const engine::Color& end, float duration);
    // The graphic's colour alpha alone.
    static TweenHandle Fade(Graphic* graphic, float end, float duration);
};

}  // namespace engine
