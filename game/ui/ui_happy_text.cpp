// UIHappyText: slot choice and the pop, rise and fade of a praise word.
#include "game/ui/ui_happy_text.h"

#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/tween/tween.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tweens.h"
#include "game/ui/ui_particle_burst.h"
#include "kitbag/utils/d_log.h"

namespace game {

// Shows praise words from a fixed set of text slots. Both PlaceText forms claim a slot through
// TakeSlot and hand it to Show, which starts the scale, rise and fade tweens and sets the word.
// Three lists share the slot index: texts, textsTime and restPos_. Awake sizes the last two from
// texts, so the slots have to be in place before it runs.
HUSHRUN_REGISTER_TYPE(UIHappyText)

void UIHappyText::Describe(engine::ClassBuilder<UIHappyText>& b) {
    b.Field("cam", &UIHappyText::cam)
        .Field("texts", &UIHappyText::texts)
        .Field("canvasRect", &UIHappyText::canvasRect);
    b.Method("Praise", &UIHappyText::Praise);
}

UIHappyText::UIHappyText()
    : happyWords{"SUCH WOW!",   "AMAZING!", "EXCELLENT!", "DAAAAAMN!!", "OMG!",
                 "INCREDIBLE!", "NOICE!",   "WONDERFUL!", "BUT HOW?!",  "UNSTOPPABLE!",
                 "FANTASTIC!",  "SIC!",     "GODLIKE!",   "AWESOME!"} {}

void UIHappyText::Awake() {
    if (!instance) instance = this;
    // A slot never used is free from the first frame (a zero here would keep every slot busy for
    // the first two seconds of the run).
    textsTime.assign(texts.size(), -std::numeric_limits<float>::infinity());
    // One entry is stored per slot, empty ones included, so that restPos_ keeps the same indices
    // as texts. The zero stored for an empty slot is a filler, as TakeSlot passes over such slots.
    restPos_.clear();
    for (const auto& t : texts) {
        engine::RectTransform* rt = t ? t->rectTransform() : nullptr;
        restPos_.push_back(rt ? rt->anchoredPosition() : engine::Vector2());
    }
}

void UIHappyText::Praise() {
    PlaceText(true, "");
}

// Claims by stamping the time, so a caller that gets an index is expected to show something in it.
int UIHappyText::TakeSlot() {
    // Real time keeps the busy span at 2 s whatever the time scale.
    const float now = engine::Time::realtimeSinceStartup;
    for (size_t i = 0; i < texts.size() && i < textsTime.size(); ++i) {
        // The comparison is strict: a slot taken at 10.0 is still busy at 12.0 and free just
        // after. A stamp of minus infinity always passes.
        if (!(textsTime[i] + SLOT_BUSY_S < now) || !texts[i]) continue;
        // The fade of the previous use ended by disabling the text.
        texts[i]->SetEnabled(true);
        textsTime[i] = now;
        return static_cast<int>(i);
    }
    return -1;
}

void UIHappyText::PlaceText(bool happy, const std::string& text) {
    const int slot = TakeSlot();
    if (slot >= 0) Show(slot, happy, text, true);
}

void UIHappyText::PlaceText(const engine::Vector3& pos, bool happy, const std::string& text) {
    const int slot = TakeSlot();
    if (slot < 0) return;
    engine::Text* t = texts[slot].Get();
    // The position must be set before Show, which takes the current place as the start of the rise
    // when restorePlace is false. The word starts 0.2 world units above pos.
    t->rectTransform()->SetAnchoredPosition(
        WorldToCanvas(canvasRect.Get(), pos + engine::Vector3(0, 0.2f, 0)));
    // The burst is optional and is looked up on the text's own object.
    if (auto* burst = t->GetComponent<UIParticleBurst>()) burst->Play();
    Show(slot, happy, text, false);
}

engine::Vector2 UIHappyText::WorldToCanvas(const engine::RectTransform* canvas,
                                           const engine::Vector3& world_position) const {
    engine::Camera* c = cam.Get();
    if (!c || !canvas) {
        kitbag::DLog::Error("no camera or canvas to place a praise text", this);
        return {};
    }
    const engine::Vector3 v = c->WorldToViewportPoint(world_position);
    const engine::Vector2 size = canvas->rect().size();
    // Viewport fractions become offsets from the canvas centre: on a canvas 1080 wide, x 0.5 gives
    // 0 and x 0.75 gives 810 - 540 = 270.
    return {v.x * size.x - size.x * 0.5f, v.y * size.y - size.y * 0.5f};
}

void UIHappyText::Show(int slot, bool happy, const std::string& text, bool restorePlace) {
    engine::Text* t = texts[slot].Get();
    engine::RectTransform* rt = t->rectTransform();
    // A slot's tweens from an earlier use (at a slow time scale they may outlive its 2 s) give
    // way to the new ones, and the word rises from the slot's resting place every time.
    engine::Tweens::Kill(rt);
    // Position and scale tweens belong to the rectangle and the fade to the text, so both targets
    // need clearing. A leftover fade would disable the word in the middle of its new showing.
    engine::Tweens::Kill(t);
    if (restorePlace) rt->SetAnchoredPosition(restPos_[slot]);
    const engine::Vector2 p = rt->anchoredPosition();

    rt->SetLocalScale(engine::Vector3(0.3f, 1.5f, 1));
    engine::Tweens::Scale(rt, 1.0f, 1.0f).SetEase(engine::Ease::OutElastic);
    auto rise = engine::UiTweens::AnchorPosY(rt, p.y + 350, 2.0f).SetEase(engine::Ease::OutCubic);
    // A word at its slot's own place returns there after the rise. A world-anchored one stays put,
    // because the slot's next use sets its position anyway.
    if (restorePlace) {
        engine::Ref<engine::RectTransform> ref = rt;
        rise.OnComplete([ref, p] {
            if (engine::RectTransform* r = ref.Get()) r->SetAnchoredPosition(p);
        });
    }
    engine::Ref<engine::Text> textRef = t;
    // The word is gone after 1.0 + 0.5 = 1.5 s, before the 2 s rise ends, so the jump back to the
    // resting place isn't seen.
    engine::UiTweens::Fade(t, 0.0f, 0.5f).SetDelay(1.0f).OnComplete([textRef] {
        if (engine::Text* x = textRef.Get()) x->SetEnabled(false);
    });
    // White also brings back full opacity, which the last fade took to 0.
    t->color = engine::Color::white;
    if (happy)
        t->text = happyWords[engine::Random::Range(0, static_cast<int>(happyWords.size()))];
    else
        t->text = text;
}

}  // namespace game
