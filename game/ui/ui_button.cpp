// UIButton: press, release, disabled shake and the breathing loop, all on unscaled time.
#include "game/ui/ui_button.h"

#include "engine/core/transform.h"
#include "engine/ui/rect_transform.h"
#include "game/feedback/game_events.h"

namespace game {

HUSHRUN_REGISTER_TYPE(UIButton)

void UIButton::Describe(engine::ClassBuilder<UIButton>& b) {
    b.Field("scaleObjects", &UIButton::scaleObjects)
        .Field("scaleIfDisabled", &UIButton::scaleIfDisabled)
        .Field("soundIfDisabled", &UIButton::soundIfDisabled)
        .Field("autoScale", &UIButton::autoScale)
        .Field("soundType", &UIButton::soundType);
    b.Method("UpdateButton", &UIButton::UpdateButton);
}

void UIButton::Start() {
    if (!scaleIfDisabled) return;
    objectsPos.clear();
    for (const auto& rt : scaleObjects)
        objectsPos.push_back(rt ? rt->anchoredPosition() : engine::Vector2());
}

void UIButton::OnEnable() {
    engine::Button::OnEnable();
    btnPressed = false;
    autoScaleChecking = false;
    if (autoScale) UpdateButton();
}

void UIButton::OnDisable() {
    // The engine stops routines only when the object goes inactive; a disabled button must stop
    // breathing too. Its rectangles come back at rest when it is shown again.
    autoScaleChecking = false;
    if (loop_) StopCoroutine(loop_);
    loop_ = {};
    for (size_t i = 0; i < scaleObjects.size(); ++i) {
        engine::RectTransform* rt = scaleObjects[i].Get();
        if (!rt) continue;
        engine::Tweens::Kill(rt);
        rt->SetLocalScale(engine::Vector3::one);
    }
    btnPressed = false;
    engine::Button::OnDisable();
}

void UIButton::OnPointerDown(engine::PointerEventData& data) {
    engine::Button::OnPointerDown(data);
    // A player's press (not the breathing loop's) is heard, when the button takes it.
    if (interactable) GameEvents::ButtonPressed.Invoke();
    Press();
}

void UIButton::OnPointerUp(engine::PointerEventData& data) {
    engine::Button::OnPointerUp(data);
    Release();
}

void UIButton::OnPointerExit(engine::PointerEventData& data) {
    engine::Button::OnPointerExit(data);
    Release();
}

void UIButton::UpdateButton() {
    // Depth stays 1: a flat zero depth would make the rectangles' 3D transform singular and break
    // anything that maps points into them.
    for (const auto& rt : scaleObjects)
        if (rt) rt->SetLocalScale(engine::Vector3::one);
    if (!autoScale) {
        autoScaleChecking = false;
        Release();
    } else if (!autoScaleChecking) {
        // A loop told to stop may still be waiting for its next check; it must not come back to
        // life beside the new one.
        if (loop_) StopCoroutine(loop_);
        loop_ = StartCoroutine(AutoScale());
    }
}

void UIButton::Press() {
    if (interactable) {
        for (size_t i = 0; i < scaleObjects.size(); ++i) {
            engine::RectTransform* rt = scaleObjects[i].Get();
            if (!rt) continue;
            engine::Tweens::Kill(rt);
            TakeOverScale(i, engine::Tweens::Scale(rt, PRESS_SCALE, PRESS_TIME).SetUpdate(true));
        }
        btnPressed = true;
    } else if (scaleIfDisabled) {
        ScaleDisabledObjects();
    }
}

void UIButton::Release() {
    for (size_t i = 0; i < scaleObjects.size(); ++i) {
        engine::RectTransform* rt = scaleObjects[i].Get();
        if (!rt) continue;
        TakeOverScale(i, engine::Tweens::Scale(rt, 1.0f, RELEASE_TIME)
                             .SetEase(engine::Ease::OutElastic, RELEASE_AMPLITUDE)
                             .SetUpdate(true));
    }
    btnPressed = false;
}

void UIButton::ScaleDisabledObjects() {
    for (size_t i = 0; i < scaleObjects.size(); ++i) {
        engine::RectTransform* rt = scaleObjects[i].Get();
        if (!rt) continue;
        engine::Tweens::Kill(rt);
        if (i < objectsPos.size()) rt->SetAnchoredPosition(objectsPos[i]);
        engine::Tweens::PunchPosition(rt, {8, 0, 0}, SHAKE_TIME, SHAKE_VIBRATO, 1.0f)
            .SetUpdate(true);
    }
}

void UIButton::TakeOverScale(size_t i, engine::TweenHandle tween) {
    if (scaleTweens_.size() < scaleObjects.size()) scaleTweens_.resize(scaleObjects.size());
    scaleTweens_[i].Kill();
    scaleTweens_[i] = tween;
}

engine::Coroutine UIButton::AutoScale() {
    autoScaleChecking = true;
    co_await engine::WaitForSecondsRealtime(1.0f);
    while (autoScaleChecking) {
        if (!btnPressed) {
            Press();
            co_await engine::WaitForSecondsRealtime(0.2f);
            Release();
        }
        co_await engine::WaitForSecondsRealtime(2.0f);
    }
}

}  // namespace game
