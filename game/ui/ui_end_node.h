// UIEndNode: the results screen, opened when the character reaches the level end. It reports the
// completed level and advances the persisted level number at once, then reveals in turn the
// level caption, the outfit progress bar, the kill count and a money figure, and finally offers
// Next, which may show an interstitial and loads the next level with its menu.
#pragma once

#include "engine/core/class_description.h"
#include "engine/core/component.h"
#include "engine/core/coroutine.h"
#include "kitbag/variables/float_reference.h"
#include "kitbag/variables/integer_reference.h"

namespace engine {
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class LevelLoader;
class UIButton;

class UIEndNode : public engine::Behaviour {
    HUSHRUN_TYPE(UIEndNode, engine::Behaviour)

public:
    // The bar's fill at 0 %.
    float fillerZero = 0;
    // Progress added per completed level (1 = a whole bar).
    float fillerIncrease = 0.2f;
    // Persisted level index (0 = first level).
    kitbag::IntegerReference levelN;
    // Kills in this attempt.
    kitbag::IntegerReference killsN;
    // Persisted outfit progress (1 = full bar).
    kitbag::FloatReference fillerAmount;
    // The three blocks revealed in turn.
    engine::Ref<engine::RectTransform> levelLabelRT, outfitRT, killsRT;
    engine::Ref<UIButton> nextBtn;
    // Full-screen dimmer.
    engine::Ref<engine::Image> shade;
    // The progress bar (fill mode).
    engine::Ref<engine::Image> filler;
    engine::Ref<engine::Text> levelText, percentageText, killsText, moneyText;
    engine::Ref<LevelLoader> levelLoader;
    // Run-time.
    float curFillerAmount = 0;  // the progress shown
    float curMoneyAmount = 0;   // the money shown

    // The level end was reached: the screen is up or about to open. The character stops dying
    // from that moment on.
    bool IsShowing() const;
    // Called by the end point when the character reaches it (before the end delay).
    void MarkEndReached() { endReached_ = true; }
    // The reveal has ended and Next can be pressed.
    bool IsRevealed() const { return revealed_; }

    // Opens the screen: report, advance, reset the blocks, start the reveal. Once per scene.
    void Appear();
    // Bound to Next: once, and only after the reveal.
    void NextPressed();

    // bar fill = fillerZero + (1 - fillerZero) * f; the percentage is f * 100 truncated.
    void SetFiller(float f);

    static void Describe(engine::ClassBuilder<UIEndNode>& b);

private:
    static constexpr float SHADE_ALPHA = 104.0f / 255.0f;
    static constexpr int FILLER_STEPS = 20;
    static constexpr int MONEY_STEPS = 15;
    static constexpr float MONEY_PER_KILL = 10;
    static constexpr float MONEY_PEAK_SCALE = 1.35f;

    void PushParams();
    void SetToDefault();
    engine::Coroutine Reveal();
    // Activate, scale 0.6, elastic tween back to 1 in 0.5 s.
    static void PopIn(engine::Transform* t);

    bool endReached_ = false;
    bool appeared_ = false;
    bool revealed_ = false;
    bool nextPressed_ = false;
};

}  // namespace game
