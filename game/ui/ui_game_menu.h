// UIGameMenu: the HUD shown while a level is played: the level caption, the enemies left with a
// check mark once none is left, the coin counter, praise words, and on the first level a pulsing
// hold hint with a hand that swings until the player puts a finger down. The hint names the
// start gesture the controls expect: the authored text in hold mode, `tapText` in tap mode.
#pragma once

#include <string>

#include "engine/core/class_description.h"
#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/vector2.h"
#include "game/ui/control_mode_hint.h"
#include "kitbag/variables/boolean_reference.h"
#include "kitbag/variables/integer_reference.h"

namespace engine {
class CanvasGroup;
class Image;
class Text;
}  // namespace engine

namespace game {

class UIHappyText;
class UICurrencyNode2;

class UIGameMenu : public engine::Behaviour {
    HUSHRUN_TYPE(UIGameMenu, engine::Behaviour)

public:
    // True while the player holds a finger on the screen (the controls write it every frame).
    bool hideTutor = false;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    // The persisted level index, 0 for the first level.
    kitbag::IntegerReference levelN;
    engine::Ref<engine::Text> levelLabel, holdLabel;
    engine::Ref<engine::Image> hand;
    // The controls' start-gesture flag (true = hold); the hint follows it while shown.
    kitbag::BooleanReference repushToContinue{true};
    std::string tapText = "TAP TO RUN";
    // The hint's colour; its alpha is the hint's mean opacity.
    engine::Color holdColorDark{0.1f, 0.12f, 0.2f, 0.8f};
    // Amplitude and angular frequency (radians per second) of the hint's opacity pulse.
    float fadeAmpl = 0.2f;
    float fadeFreq = 4;
    engine::Ref<UIHappyText> happyText;
    engine::Ref<UICurrencyNode2> currencyNode;
    engine::Ref<engine::Text> killsAmount;
    engine::Ref<engine::Image> killsCheck;

    // Run-time.
    float alpha = 0;  // opacity of hint and hand
    engine::Vector2 anchPos0;
    float hodlTimer = 0;
    bool hideTutorPrev = false;

    void Awake() override;
    void Update() override;

    // Shows the HUD (fades in); from the second level on, the hint is hidden for good.
    void Appear();
    // Fades the HUD out (its object stays active).
    void Disappear();
    // The enemies at level start.
    void SetKillAmount(int n);
    // One enemy down: the count pops; after the last one's pop the check mark pops in.
    void Kill(int amountLeft);
    // A random praise word.
    void Perfect();
    // Adds picked-up coins to the counter at once and pops its icon.
    void AddGold(int moneyAmount);
    void TutorUpdate(float delta);
    // Puts the hint text of the current start gesture on the hint label.
    void HintTextUpdate();

    static void Describe(engine::ClassBuilder<UIGameMenu>& b);

private:
    static constexpr float HINT_FADE_SPEED = 4.5f;
    static constexpr float HAND_SWING = 150;
    static constexpr float HAND_FREQ = 2.5f;

    void ShowCheck();
    void SetCount(int n);

    bool restTaken_ = false;  // anchPos0 holds the hand's resting place
    ControlModeHint hint_;
};

}  // namespace game
