// UICurrencyNode: the event-driven "kCurCoins" counter.
#include "game/economy/ui_currency_node.h"

#include <string>

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/tween/tween.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tweens.h"
#include "game/economy/currency_store.h"
#include "game/economy/label_count.h"
#include "game/economy/ui_currency_adder.h"

namespace game {

// Shows the coin balance, which lives in CurrencyStore and is read afresh for each change. Adding
// and spending store the new balance at once, while a coroutine moves the label there over a
// second; UICurrencyChanged follows each store. While enabled, the node listens to
// UICurrencyAdder, whose amount event reaches AddCurrency and whose arrival event pops the icon.
HUSHRUN_REGISTER_TYPE(UICurrencyNode)

void UICurrencyNode::Describe(engine::ClassBuilder<UICurrencyNode>& b) {
    b.Field("rt", &UICurrencyNode::rt)
        .Field("iconSprite", &UICurrencyNode::iconSprite)
        .Field("iconImg", &UICurrencyNode::iconImg)
        .Field("currencyCountText", &UICurrencyNode::currencyCountText);
    b.Method("AddCurrency", &UICurrencyNode::AddCurrency)
        .Method("AddCurrencyInstant", &UICurrencyNode::AddCurrencyInstant)
        .Method("ScaleIcon", &UICurrencyNode::ScaleIcon)
        .Method("Appear", &UICurrencyNode::Appear)
        .Method("Hide", &UICurrencyNode::Hide);
}

void UICurrencyNode::Start() {
    SetLabel(CurrencyStore::Read(CurrencyStore::COINS_KEY));
}

void UICurrencyNode::OnEnable() {
    flewListener_ = UICurrencyAdder::UICurrencyFlew.AddListener([this] { ScaleIcon(); });
    addListener_ = UICurrencyAdder::UICurrencyAdd.AddListener([this](int n) { AddCurrency(n); });
    Appear();
}

void UICurrencyNode::OnDisable() {
    UICurrencyAdder::UICurrencyFlew.RemoveListener(flewListener_);
    UICurrencyAdder::UICurrencyAdd.RemoveListener(addListener_);
    flewListener_ = addListener_ = {};
}

void UICurrencyNode::AddCurrency(int count) {
    // The count starts from the stored balance, not from the number on the label. With 100 stored
    // and 25 added, 125 is saved now while the label waits 1.5 s before moving.
    const int old = CurrencyStore::Read(CurrencyStore::COINS_KEY);
    const int now = CurrencyStore::Sum(old, count);
    StartCount(old, now, 1.5f);
    CurrencyStore::Write(CurrencyStore::COINS_KEY, now);
    UICurrencyChanged.Invoke();
}

void UICurrencyNode::AddCurrencyInstant(int count) {
    const int now = CurrencyStore::Sum(CurrencyStore::Read(CurrencyStore::COINS_KEY), count);
    CurrencyStore::Write(CurrencyStore::COINS_KEY, now);
    // A count still running would write its own numbers over the new one on the next frame.
    if (count_) StopCoroutine(count_);
    count_ = {};
    SetLabel(now);
    UICurrencyChanged.Invoke();
}

bool UICurrencyNode::SpendCurrency(int count) {
    const int old = CurrencyStore::Read(CurrencyStore::COINS_KEY);
    // A negative count is refused because subtracting it would raise the balance. Spending the
    // exact balance is allowed and leaves 0.
    if (count < 0 || count > old) return false;
    StartCount(old, old - count, 0.0f);
    CurrencyStore::Write(CurrencyStore::COINS_KEY, old - count);
    UICurrencyChanged.Invoke();
    return true;
}

void UICurrencyNode::ScaleIcon() {
    engine::Image* icon = iconImg.Get();
    if (!icon) return;
    engine::Transform* t = icon->transform();
    // Coins can land less than 0.1 s apart, so the previous pop is ended before the scale is set
    // again.
    engine::Tweens::Kill(t);
    t->SetLocalScale(engine::Vector3(1.2f, 1.2f, 1.2f));
    engine::Tweens::Scale(t, 1.0f, 0.1f);
}

void UICurrencyNode::Appear() {
    engine::RectTransform* r = rt.Get();
    if (!r) return;
    engine::Tweens::Kill(r);
    // The panel is put at y 200 first, so it slides in from there even if it was already showing;
    // Hide returns it to the same height.
    r->SetAnchoredPosition({-120, 200});
    engine::UiTweens::AnchorPosY(r, -120, 0.6f).SetEase(engine::Ease::OutElastic, 1.0f, 1.0f);
}

void UICurrencyNode::Hide() {
    engine::RectTransform* r = rt.Get();
    if (!r) return;
    engine::Tweens::Kill(r);
    engine::UiTweens::AnchorPosY(r, 200, 0.6f).SetEase(engine::Ease::OutSine);
}

void UICurrencyNode::SetLabel(int value) {
    // Without a label the balance is still kept, and just the display is skipped.
    if (engine::Text* label = currencyCountText.Get()) label->text = std::to_string(value);
}

void UICurrencyNode::StartCount(int from, int to, float delay) {
    if (count_) StopCoroutine(count_);
    count_ = StartCoroutine(CountLabel(from, to, delay));
}

engine::Coroutine UICurrencyNode::CountLabel(int from, int to, float delay) {
    if (delay > 0) co_await engine::WaitForSeconds(delay);
    const float duration = 1.0f;
    float t = 0;
    while (t < duration) {
        t += engine::Time::deltaTime;
        SetLabel(LabelCount::Value(from, to, t, duration));
        // The loop suspends at least once before count_ is cleared below, so StartCount has stored
        // the handle by then and cannot overwrite the cleared one.
        co_await engine::NextFrame{};
    }
    // The last step may overshoot the duration, for example from 0.99 to 1.01, so the exact target
    // is written once more.
    SetLabel(to);
    count_ = {};
}

}  // namespace game
