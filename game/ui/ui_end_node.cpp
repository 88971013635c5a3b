// UIEndNode's report, staged reveal and Next.
#include "game/ui/ui_end_node.h"

#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/prefs/player_prefs.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tweens.h"
#include "game/flow/level_loader.h"
#include "game/services/kit_wrapper.h"
#include "game/ui/ui_button.h"
#include "kitbag/utils/d_log.h"
#include "game/feedback/game_events.h"

namespace game {

namespace {
// Runs the results screen in two parts. Appear first stores the new progress and level number,
// then resets the blocks and starts the Reveal coroutine, so the result is kept even if the player
// leaves during the animation. Reveal works on the shown values, curFillerAmount and
// curMoneyAmount, and moves them step by step towards the stored ones. NextPressed stays shut
// until Reveal sets its flag at the very end.
float Lerp(float a, float b, float t) {
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return a + (b - a) * t;
}
// +1 for zero or positive.
float Sign(float v) {
    return v >= 0 ? 1.0f : -1.0f;
}
void SetActive(engine::Component* c, bool on) {
    if (c && c->gameObject()) c->gameObject()->SetActive(on);
}
}  // namespace

bool UIEndNode::IsShowing() const {
    // The flag covers the delay between reaching the end and Appear, while the screen's object may
    // still be inactive.
    return endReached_ || (gameObject() && gameObject()->activeInHierarchy());
}

void UIEndNode::Appear() {
    // The end sequence reports and advances the level once per attempt.
    if (appeared_) return;
    appeared_ = true;
    endReached_ = true;
    GameEvents::Fanfare.Invoke();
    // Activated before the coroutine starts, since the engine stops the routines of an inactive
    // object.
    gameObject()->SetActive(true);
    // Must run before SetToDefault, which shows the old progress saved here and the level number
    // already advanced.
    PushParams();
    SetToDefault();
    StartCoroutine(Reveal());
}

void UIEndNode::PushParams() {
    // The progress and the level it was earned by are stored together: a crash between the two
    // would count the progress again when the level is played once more.
    engine::PlayerPrefsGroup together;
    // The old progress is kept as the start of the bar's animation: with 0.4 stored and an
    // increase of 0.2, the bar starts at 0.4 and climbs to 0.6.
    curFillerAmount = fillerAmount.Value();
    fillerAmount.SetValue(fillerAmount.Value() + fillerIncrease);
    // Reported before the index advances, so index 0 is sent as level 1.
    KitWrapper::TrackLevelCompleted(levelN.Value() + 1, killsN.Value());
    levelN.SetValue(levelN.Value() + 1);
}

void UIEndNode::SetToDefault() {
    if (engine::Image* s = shade.Get()) s->color.a = 0;
    SetActive(levelLabelRT.Get(), false);
    SetActive(outfitRT.Get(), false);
    SetActive(killsRT.Get(), false);
    if (UIButton* next = nextBtn.Get()) {
        // PopIn shows the button slightly before the reveal ends, so it must not be interactable
        // until Reveal says so.
        next->interactable = false;
        SetActive(next, false);
    }
    SetFiller(curFillerAmount);
    // No + 1 here: the index has already advanced, so after finishing index 0 it holds 1 and the
    // caption reads "LEVEL 1", the level just completed.
    if (engine::Text* t = levelText.Get()) t->text = "LEVEL " + std::to_string(levelN.Value());
    if (engine::Text* t = killsText.Get())
        t->text = "<color=#FBD640>x" + std::to_string(killsN.Value()) + "</color> KILLS";
    if (engine::Text* t = moneyText.Get())
        t->text = "+" + std::to_string(static_cast<int>(curMoneyAmount));
}

void UIEndNode::SetFiller(float f) {
    // With fillerZero at 0.1, half progress fills 0.1 + 0.9 * 0.5 = 0.55 of the image.
    if (engine::Image* img = filler.Get()) img->fillAmount = fillerZero + (1 - fillerZero) * f;
    if (engine::Text* t = percentageText.Get())
        t->text = std::to_string(static_cast<int>(f * 100)) + "%";
}

void UIEndNode::PopIn(engine::Transform* t) {
    if (!t) return;
    t->gameObject()->SetActive(true);
    t->SetLocalScale(engine::Vector3(0.6f, 0.6f, 0.6f));
    // An older tween on this transform would otherwise keep writing the scale against the new one.
    engine::Tweens::Kill(t);
    engine::Tweens::Scale(t, 1.0f, 0.5f).SetEase(engine::Ease::OutElastic, 1.0f, 1.0f);
}

engine::Coroutine UIEndNode::Reveal() {
    // The fade is not waited for, so the caption pops in while the shade is still darkening.
    if (engine::Image* s = shade.Get()) engine::UiTweens::Fade(s, SHADE_ALPHA, 0.3f);
    PopIn(levelLabelRT.Get());
    co_await engine::WaitForSeconds(0.4f);

    PopIn(outfitRT.Get());
    co_await engine::WaitForSeconds(0.2f);

    float cur = curFillerAmount;
    for (int i = 0; i < FILLER_STEPS; ++i) {
        // Read again at each step, because a bar that fills lowers the stored progress by 1 below.
        const float target = fillerAmount.Value();
        cur = Lerp(cur, target, 0.15f);
        // Lerp alone would only creep closer, so a fixed 0.005 keeps the bar moving. From 0.4
        // towards 0.6 the first step gives 0.43 + 0.005 = 0.435.
        cur += Sign(target - cur) * 0.005f;
        // The snap ends the approach, and once there it also cancels the 0.005 added at each
        // remaining step. From 0.4 to 0.6 it takes hold at the eleventh step.
        if (std::fabs(target - cur) < 0.01f) cur = target;
        // curFillerAmount still holds the previous step's value here, so a tick is sent only when
        // the whole percentage changes.
        if (static_cast<int>(cur * 100) != static_cast<int>(curFillerAmount * 100))
            GameEvents::CountTicked.Invoke(cur);
        SetFiller(cur);
        // With 1.1 stored, the bar passes 1, restarts from 0 and climbs to 0.1. A progress of
        // exactly 1 does not restart it: the bar stays full.
        if (cur > 1) {
            // The bar filled: it restarts and the stored progress keeps only the overflow.
            cur = 0;
            fillerAmount.SetValue(fillerAmount.Value() - 1);
        }
        curFillerAmount = cur;
        co_await engine::WaitForSeconds(0.025f);
    }

    PopIn(killsRT.Get());
    co_await engine::WaitForSeconds(0.3f);

    const int kills = killsN.Value();
    engine::Text* money = moneyText.Get();
    // Without kills the count is skipped, which also keeps the divisions by m below away from
    // zero.
    if (kills < 1) {
        co_await engine::WaitForSeconds(0.1f);
    } else {
        const float m = static_cast<float>(kills) * MONEY_PER_KILL;
        // Float division: the peak grows with every kill and reaches its top at 10 kills.
        const float sc = Lerp(1, MONEY_PEAK_SCALE, static_cast<float>(kills) / 10.0f);
        for (int i = 0; i < MONEY_STEPS; ++i) {
            float v = Lerp(curMoneyAmount, m, 0.2f);
            // The same approach as the bar, in money units: for 5 kills m is 50 and the first step
            // shows 10 + 1.2, cut to "+11".
            v += Sign(m - v) * 1.2f;
            if (std::fabs(m - v) < 1.5f) v = m;
            if (static_cast<int>(v) != static_cast<int>(curMoneyAmount))
                GameEvents::CountTicked.Invoke(m > 0 ? v / m : 1.0f);
            curMoneyAmount = v;
            if (money) {
                money->text = "+" + std::to_string(static_cast<int>(v));
                // The figure grows with the share already counted and is largest as it arrives;
                // the tween after the loop springs it back to 1.
                const float s = Lerp(1, sc, v / m);
                money->transform()->SetLocalScale(engine::Vector3(s, s, s));
            }
            co_await engine::WaitForSeconds(0.02f);
        }
        co_await engine::WaitForSeconds(0.1f);
    }
    if (money)
        engine::Tweens::Scale(money->transform(), 1.0f, 0.4f).SetEase(engine::Ease::OutElastic);
    co_await engine::WaitForSeconds(0.2f);

    if (UIButton* next = nextBtn.Get()) PopIn(next->transform());
    co_await engine::WaitForSeconds(0.2f);

    if (UIButton* next = nextBtn.Get()) next->interactable = true;
    // Set last, and even when there is no Next button, since NextPressed and IsRevealed depend on
    // this flag alone to know that the reveal is over.
    revealed_ = true;
}

void UIEndNode::NextPressed() {
    // A press before the reveal ends, or a second press while the next level loads, does nothing.
    if (!revealed_ || nextPressed_) return;
    nextPressed_ = true;
    // A missing key reads as 0, so no interstitial is asked for until this flag has been stored as
    // 1.
    if (engine::PlayerPrefs::GetInt("rateus_showed", 0) == 1)
        KitWrapper::ShowInterstitial("ad_interstitial_endlevel");
    if (LevelLoader* loader = levelLoader.Get())
        loader->LoadCurrentLevel();
    else
        kitbag::DLog::Error("UIEndNode has no level loader", this);
}

void UIEndNode::Describe(engine::ClassBuilder<UIEndNode>& b) {
    b.Field("fillerZero", &UIEndNode::fillerZero)
        .Field("fillerIncrease", &UIEndNode::fillerIncrease)
        .Field("levelN", &UIEndNode::levelN)
        .Field("killsN", &UIEndNode::killsN)
        .Field("fillerAmount", &UIEndNode::fillerAmount)
        .Field("levelLabelRT", &UIEndNode::levelLabelRT)
        .Field("outfitRT", &UIEndNode::outfitRT)
        .Field("killsRT", &UIEndNode::killsRT)
        .Field("nextBtn", &UIEndNode::nextBtn)
        .Field("shade", &UIEndNode::shade)
        .Field("filler", &UIEndNode::filler)
        .Field("levelText", &UIEndNode::levelText)
        .Field("percentageText", &UIEndNode::percentageText)
        .Field("killsText", &UIEndNode::killsText)
        .Field("moneyText", &UIEndNode::moneyText)
        .Field("levelLoader", &UIEndNode::levelLoader);
    b.Method("Appear", &UIEndNode::Appear).Method("NextPressed", &UIEndNode::NextPressed);
}

HUSHRUN_REGISTER_TYPE(UIEndNode)

}  // namespace game
