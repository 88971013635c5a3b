// UICurrencyNode2: a coin counter under an authored preference key, with show/hide timing and two
// looks (a number, or one full/empty icon). Its adder calls it directly: every balance change is
// stored when it is asked for; the label's count that follows is only for the eye.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/class_description.h"
#include "engine/core/coroutine.h"
#include "engine/core/vector3.h"
#include "engine/ui/image.h"
#include "game/economy/ui_node.h"

namespace engine {
class RectTransform;
class Text;
class Canvas;
}  // namespace engine

namespace game {

class UICurrencyNode2 : public UINode {
    HUSHRUN_TYPE(UICurrencyNode2, UINode)

public:
    enum class AppearTiming : int32_t { Always = 0, WhenNonZero = 1, Autohide = 2 };
    enum class Visual : int32_t { Singular = 0, Counter = 1 };

    // Where flying objects land; also the rectangle that slides in and out.
    engine::Ref<engine::RectTransform> destination;
    engine::Ref<engine::Image> iconImg;
    engine::Ref<engine::Text> currencyCountText;
    // The balance's preference key (an int, 0 when missing).
    std::string prefName;
    // Icons of the single-icon look for a zero and a non-zero balance.
    engine::SpriteRef emptyCurrency, fullCurrency;
    // Icon opacity at a zero balance, single-icon look.
    float emptyAlpha = 0.5f;
    // Seconds without arrivals before an Autohide counter slides out.
    float autohideTime = 3;
    AppearTiming appear = AppearTiming::Always;
    Visual visual = Visual::Counter;

    // Run-time.
    engine::Ref<engine::RectTransform> rt;
    engine::Ref<engine::Canvas> canvas;
    int amountVisual = 0;
    float autohideTimer = 0;
    bool appeared = false;
    // Arrivals count the shown number up one by one.
    bool realCollection = false;

    void OnEnable() override;
    void Update() override;

    // Stores balance + count now. With fewer objects than objectsN each arrival adds one to the
    // shown number; otherwise it counts smoothly 1.5 / speedScale s later.
    void AddCurrency(int count, int objectsN, float speedScale);
    // One object arrived.
    void Flew();
    void FlyStarts(int count);
    // Stores balance + count and shows it at once.
    void AddCurrencyInstant(int count);
    // Spends count when the balance holds it (the label counts down); false, and nothing
    // changes, when it does not or count is negative.
    bool SpendCurrency(int count);
    int GetCurrency() const;
    engine::Vector3 GetDestinationPosition() const;
    // Shows amountVisual (fake) or the stored balance.
    void TextUpdate(bool fake);
    void ScaleIcon();
    void Appear(bool instant);
    void Hide(bool instant);
    void Fade() override;
    void Appear() override;

    static void Describe(engine::ClassBuilder<UICurrencyNode2>& b);

private:
    static constexpr float SLIDE_X = 350;

    void SetCurrency(int count);
    void StartCount(int from, int to, float delay, float speed);
    engine::Coroutine CountLabel(int from, int to, float delay, float speed);

    engine::CoroutineHandle count_;
    int shownValue_ = -1;  // the number the label holds, so equal updates cost nothing
};

}  // namespace game
