// UIButton: the button of every screen. On top of the engine's button it gives springy press
// feedback on a list of child rectangles, shakes them when a disabled button is pressed, and can
// breathe (press and release itself every few seconds) to draw the eye. All of its motion runs on
// unscaled time, so it keeps working while the game is paused.
#pragma once

#include <vector>

#include "engine/core/class_description.h"
#include "engine/core/coroutine.h"
#include "engine/core/vector2.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "game/ui/ui_button_manager.h"

namespace engine {
class RectTransform;
}

namespace game {

class UIButton : public engine::Button {
    HUSHRUN_TYPE(UIButton, engine::Button)

public:
    // The rectangles that scale on press and shake when disabled.
    std::vector<engine::Ref<engine::RectTransform>> scaleObjects;
    // Shake instead of press when the button is not interactable.
    bool scaleIfDisabled = false;
    // Carried for the sound design; nothing reads it.
    bool soundIfDisabled = false;
    // Run the breathing loop while enabled.
    bool autoScale = false;
    // Carried for the sound design; nothing reads it.
    UIButtonManager::UIButtonSoundType soundType = UIButtonManager::UIButtonSoundType::Normal;

    // Resting anchored positions of scaleObjects, taken at start when scaleIfDisabled is set.
    std::vector<engine::Vector2> objectsPos;
    bool btnPressed = false;
    // The breathing loop is running (it ends at its next check once this is false).
    bool autoScaleChecking = false;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnPointerDown(engine::PointerEventData& data) override;
    void OnPointerUp(engine::PointerEventData& data) override;
    void OnPointerExit(engine::PointerEventData& data) override;

    // Puts the rectangles at rest (1, 1, 1) and starts or stops the breathing loop by autoScale.
    void UpdateButton();
    // Interactable: scale the rectangles to 0.9 in 0.1 s. Otherwise shake them (scaleIfDisabled).
    void Press();
    // Springs the rectangles back to 1 in 0.6 s (elastic, amplitude 0.5).
    void Release();
    // Stops the rectangles, puts them at rest and punches them sideways.
    void ScaleDisabledObjects();

    static void Describe(engine::ClassBuilder<UIButton>& b);

private:
    static constexpr float PRESS_SCALE = 0.9f;
    static constexpr float PRESS_TIME = 0.1f;
    static constexpr float RELEASE_TIME = 0.6f;
    static constexpr float RELEASE_AMPLITUDE = 0.5f;
    static constexpr float SHAKE_TIME = 1.0f;
    static constexpr int SHAKE_VIBRATO = 4;

    engine::Coroutine AutoScale();
    // The scale tween each rectangle runs now: a newer scale tween stops the older one, so two
    // never fight over the same scale.
    void TakeOverScale(size_t i, engine::TweenHandle tween);

    std::vector<engine::TweenHandle> scaleTweens_;
    engine::CoroutineHandle loop_;
};

}  // namespace game
