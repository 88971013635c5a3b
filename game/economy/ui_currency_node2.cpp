// UICurrencyNode2: the keyed counter, its looks and its slide in and out.
#include "game/economy/ui_currency_node2.h"

#include <algorithm>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tweens.h"
#include "game/economy/currency_store.h"
#include "game/economy/label_count.h"
#include "game/feedback/game_events.h"

namespace game {

// Shows a balance stored under prefName, as a number or as a full or empty icon, on a panel that
// slides sideways. The stored balance changes at once, while amountVisual holds the number on show
// and catches up later. AddCurrency picks how: small amounts rise by one with each Flew, larger
// ones through the CountLabel coroutine. The appeared flag guards the slides, and autohideTimer,
// restarted by arrivals and by sliding in, decides when an Autohide panel leaves.
HUSHRUN_REGISTER_TYPE(UICurrencyNode2)

void UICurrencyNode2::Describe(engine::ClassBuilder<UICurrencyNode2>& b) {
    b.Enum<AppearTiming>({{"Always", AppearTiming::Always},
                          {"WhenNonZero", AppearTiming::WhenNonZero},
                          {"Autohide", AppearTiming::Autohide}});
    b.Enum<Visual>({{"Singular", Visual::Singular}, {"Counter", Visual::Counter}});
    b.Field("destination", &UICurrencyNode2::destination)
        .Field("iconImg", &UICurrencyNode2::iconImg)
        .Field("currencyCountText", &UICurrencyNode2::currencyCountText)
        .Field("prefName", &UICurrencyNode2::prefName)
        .Field("emptyCurrency", &UICurrencyNode2::emptyCurrency)
        .Field("fullCurrency", &UICurrencyNode2::fullCurrency)
        .Field("emptyAlpha", &UICurrencyNode2::emptyAlpha)
        .Field("autohideTime", &UICurrencyNode2::autohideTime)
        .Field("appear", &UICurrencyNode2::appear)
        .Field("visual", &UICurrencyNode2::visual);
    b.Method("AddCurrencyInstant", &UICurrencyNode2::AddCurrencyInstant)
        .Method("Flew", &UICurrencyNode2::Flew)
        .Method("Fade", &UICurrencyNode2::Fade);
}

void UICurrencyNode2::OnEnable() {
    // Appear and Hide move rt, so it has to be set before the Hide below.
    rt = destination;
    canvas = engine::FindObjectOfType<engine::Canvas>();
    const int b = GetCurrency();
    // Autohide starts hidden even with a balance and comes out when something is added;
    // WhenNonZero starts hidden at 0 or less.
    if (appear == AppearTiming::Always || (appear == AppearTiming::WhenNonZero && b > 0))
        appeared = true;
    else
        Hide(true);
    amountVisual = b;
    TextUpdate(false);
}

void UICurrencyNode2::Update() {
    autohideTimer += engine::Time::deltaTime;
    // Once the time is up this is reached every frame, but Hide returns early when the panel is
    // already away, so the slide is not restarted.
    if (appear == AppearTiming::Autohide && autohideTimer > autohideTime) Hide(false);
}

void UICurrencyNode2::AddCurrency(int count, int objectsN, float speedScale) {
    FlyStarts(count);
    const int old = GetCurrency();
    amountVisual = old;
    // With 3 added and 10 objects available, each of the three arrivals can stand for one. With
    // 50, fewer objects fly than the amount, so the coroutine counts instead; an amount equal to
    // objectsN is counted that way too.
    realCollection = count < objectsN;
    const int now = CurrencyStore::Sum(old, count);
    if (!realCollection) StartCount(old, now, 1.5f, speedScale);
    // Stored before any object lands, because Flew uses the balance as its upper limit.
    SetCurrency(now);
}

void UICurrencyNode2::Flew() {
    GameEvents::CoinArrived.Invoke();
    ScaleIcon();
    // Each arrival restarts the wait, so the panel stays until autohideTime has passed since the
    // last one.
    autohideTimer = 0;
    if (realCollection) {
        // Arrivals of an earlier flight still land after a new AddCurrency restarted the number
        // from the stored balance; they must not carry it past the balance.
        amountVisual = std::min(amountVisual + 1, GetCurrency());
        TextUpdate(true);
    }
}

void UICurrencyNode2::FlyStarts(int count) {
    if (!appeared) Appear(false);
    if (visual == Visual::Singular)
        if (engine::Image* icon = iconImg.Get())
            icon->sprite = count > 0 ? fullCurrency : emptyCurrency;
}

void UICurrencyNode2::AddCurrencyInstant(int count) {
    const int now = CurrencyStore::Sum(GetCurrency(), count);
    SetCurrency(now);
    // A count still running would overwrite the new number.
    if (count_) StopCoroutine(count_);
    count_ = {};
    amountVisual = now;
    TextUpdate(false);
}

bool UICurrencyNode2::SpendCurrency(int count) {
    const int old = GetCurrency();
    // A negative amount would raise the balance when subtracted, so it is refused together with
    // one the balance cannot cover.
    if (count < 0 || count > old) return false;
    StartCount(old, old - count, 0.0f, 1.0f);
    amountVisual = old - count;
    SetCurrency(old - count);
    return true;
}

int UICurrencyNode2::GetCurrency() const {
    return CurrencyStore::Read(prefName);
}

void UICurrencyNode2::SetCurrency(int count) {
    CurrencyStore::Write(prefName, count);
}

engine::Vector3 UICurrencyNode2::GetDestinationPosition() const {
    engine::RectTransform* d = destination.Get();
    // Gives the zero vector when no destination is set, so a flight still gets an end point.
    return d ? d->position() : engine::Vector3();
}

void UICurrencyNode2::TextUpdate(bool fake) {
    // The fake number is the one being animated; otherwise the stored balance is shown.
    const int value = fake ? amountVisual : GetCurrency();
    engine::Text* label = currencyCountText.Get();
    if (visual == Visual::Counter) {
        // shownValue_ saves rebuilding the text on frames where the number has not moved. Code
        // that sets the label elsewhere must update it too, or a needed change may be skipped.
        if (label && value != shownValue_) {
            label->text = std::to_string(value);
            shownValue_ = value;
        }
        return;
    }
    // The icon alone carries the state in this mode, so the number is switched off.
    if (label) label->gameObject()->SetActive(false);
    if (engine::Image* icon = iconImg.Get()) {
        icon->sprite = value > 0 ? fullCurrency : emptyCurrency;
        icon->color.a = value != 0 ? 1.0f : emptyAlpha;
    }
}

void UICurrencyNode2::ScaleIcon() {
    engine::Image* icon = iconImg.Get();
    if (!icon) return;
    engine::Transform* t = icon->transform();
    engine::Tweens::Kill(t);
    t->SetLocalScale(engine::Vector3(1.2f, 1.2f, 1.2f));
    engine::Tweens::Scale(t, 1.0f, 0.1f);
}

void UICurrencyNode2::Appear(bool instant) {
    if (appeared) return;
    appeared = true;
    if (engine::RectTransform* r = rt.Get()) {
        engine::Tweens::Kill(r);
        // Starts from the hidden side and keeps the panel's own height, since just x is animated.
        r->SetAnchoredPosition({SLIDE_X, r->anchoredPosition().y});
        auto tween =
            engine::UiTweens::AnchorPosX(r, 0, 0.6f).SetEase(engine::Ease::OutElastic, 1.0f, 1.0f);
        if (instant) tween.Complete();
    }
    // The timer keeps running while the panel is hidden. Without this restart, Update could send
    // an Autohide panel away again right after it came out.
    autohideTimer = 0;
}

void UICurrencyNode2::Hide(bool instant) {
    if (!appeared) return;
    // Cleared as the slide starts, not when it ends, so an addition during the slide can call the
    // panel back.
    appeared = false;
    if (engine::RectTransform* r = rt.Get()) {
        engine::Tweens::Kill(r);
        auto tween = engine::UiTweens::AnchorPosX(r, SLIDE_X, 0.6f).SetEase(engine::Ease::InSine);
        if (instant) tween.Complete();
    }
}

void UICurrencyNode2::Fade() {
    gameObject()->SetActive(false);
}

// Unlike the overload with a flag, this switches the whole object on and undoes Fade. Becoming
// active leads through OnEnable, which reads the balance again and resets whether the panel shows.
void UICurrencyNode2::Appear() {
    gameObject()->SetActive(true);
}

void UICurrencyNode2::StartCount(int from, int to, float delay, float speed) {
    if (count_) StopCoroutine(count_);
    // CountLabel divides by the speed, so zero or a negative value is replaced by 1.
    count_ = StartCoroutine(CountLabel(from, to, delay, speed > 0 ? speed : 1.0f));
}

engine::Coroutine UICurrencyNode2::CountLabel(int from, int to, float delay, float speed) {
    // The speed shortens both the wait and the count: at 2, a 1.5 s delay takes 0.75 s and the
    // count 0.5 s.
    if (delay > 0) co_await engine::WaitForSeconds(delay / speed);
    const float duration = 1.0f / speed;
    float t = 0;
    while (t < duration) {
        t += engine::Time::deltaTime;
        amountVisual = LabelCount::Value(from, to, t, duration);
        TextUpdate(true);
        co_await engine::NextFrame{};
    }
    // Ends on the exact target whatever the last frame's step produced.
    amountVisual = to;
    TextUpdate(true);
    // An empty handle tells StartCount and AddCurrencyInstant that there is no count left to stop.
    count_ = {};
}

}  // namespace game
