// UIGameMenu: the HUD's caption, kill counter, coins, praise and first-level hint.
#include "game/ui/ui_game_menu.h"

#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tweens.h"
#include "game/economy/ui_currency_node2.h"
#include "game/flow/game_controller.h"
#include "game/player/character.h"
#include "game/ui/ui_happy_text.h"

namespace game {

// Drives the HUD over a running level. Awake fills the caption and the hint, Appear and Disappear
// fade the whole canvas group, and Kill runs the enemy counter until ShowCheck replaces it with
// the check mark. On level 0 each Update passes through TutorUpdate, which fades hint and hand by
// one shared opacity, alpha, and swings the hand about anchPos0. That resting place is taken once,
// by whichever of Awake and Appear first finds the hand, with restTaken_ as the guard.
HUSHRUN_REGISTER_TYPE(UIGameMenu)

void UIGameMenu::Describe(engine::ClassBuilder<UIGameMenu>& b) {
    // The run-time members (alpha, anchPos0, hodlTimer, hideTutorPrev) are not described here;
    // Awake, Appear and TutorUpdate set them.
    b.Field("hideTutor", &UIGameMenu::hideTutor)
        .Field("canvasGroup", &UIGameMenu::canvasGroup)
        .Field("levelN", &UIGameMenu::levelN)
        .Field("levelLabel", &UIGameMenu::levelLabel)
        .Field("holdLabel", &UIGameMenu::holdLabel)
        .Field("hand", &UIGameMenu::hand)
        .Field("repushToContinue", &UIGameMenu::repushToContinue)
        .Field("tapText", &UIGameMenu::tapText)
        .Field("holdColorDark", &UIGameMenu::holdColorDark)
        .Field("fadeAmpl", &UIGameMenu::fadeAmpl)
        .Field("fadeFreq", &UIGameMenu::fadeFreq)
        .Field("happyText", &UIGameMenu::happyText)
        .Field("currencyNode", &UIGameMenu::currencyNode)
        .Field("killsAmount", &UIGameMenu::killsAmount)
        .Field("killsCheck", &UIGameMenu::killsCheck);
    b.Method("Appear", &UIGameMenu::Appear)
        .Method("Disappear", &UIGameMenu::Disappear)
        .Method("SetKillAmount", &UIGameMenu::SetKillAmount)
        .Method("Kill", &UIGameMenu::Kill)
        .Method("Perfect", &UIGameMenu::Perfect)
        .Method("AddGold", &UIGameMenu::AddGold);
}

void UIGameMenu::Awake() {
    // The stored index counts from 0 and the caption from 1, so index 0 reads "LEVEL 1".
    if (engine::Text* label = levelLabel.Get())
        label->text = "LEVEL " + std::to_string(levelN.Value() + 1);
    // Taken here, before the hint has moved the hand: a hint that runs before the first Appear
    // swings about its own place.
    if (engine::Image* h = hand.Get()) {
        anchPos0 = h->rectTransform()->anchoredPosition();
        restTaken_ = true;
    }
    HintTextUpdate();
}

void UIGameMenu::Update() {
    if (levelN.Value() == 0) {
        // Every frame: the menu's swapper can change the gesture while the hint shows.
        HintTextUpdate();
        TutorUpdate(engine::Time::deltaTime);
    }
}

void UIGameMenu::HintTextUpdate() {
    hint_.Show(holdLabel.Get(), repushToContinue.Value(), tapText);
}

void UIGameMenu::Appear() {
    gameObject()->SetActive(true);
    if (engine::CanvasGroup* group = canvasGroup.Get()) {
        // Appear and Disappear fade the same group, so each stops the other's fade first; two
        // running at once would pull the opacity both ways.
        engine::Tweens::Kill(group);
        engine::UiTweens::Fade(group, 1.0f, 0.3f);
    }
    if (levelN.Value() > 0) {
        // Update leaves hint and hand alone above level 0, so they are switched off here instead
        // of being faded out.
        if (engine::Text* hold = holdLabel.Get()) hold->gameObject()->SetActive(false);
        if (engine::Image* h = hand.Get()) h->gameObject()->SetActive(false);
    }
    // Only once: a later Appear would find the hand mid-swing and move its resting place.
    if (engine::Image* h = hand.Get(); h && !restTaken_) {
        anchPos0 = h->rectTransform()->anchoredPosition();
        restTaken_ = true;
    }
}

void UIGameMenu::Disappear() {
    if (engine::CanvasGroup* group = canvasGroup.Get()) {
        engine::Tweens::Kill(group);
        engine::UiTweens::Fade(group, 0.0f, 0.3f);
    }
}

void UIGameMenu::SetCount(int n) {
    if (engine::Text* k = killsAmount.Get()) k->text = std::to_string(n);
}

// Writes the number without a pop. The check mark comes only by way of Kill(0).
void UIGameMenu::SetKillAmount(int n) {
    SetCount(n);
}

// Without a count label nothing happens at all, the check mark included, since ShowCheck hangs on
// the label's pop.
void UIGameMenu::Kill(int amountLeft) {
    engine::Text* k = killsAmount.Get();
    if (!k) return;
    SetCount(amountLeft);
    engine::Transform* t = k->transform();
    // A newer pop takes over from one still running (its check-mark step included, which the
    // newer pop brings along when it is the last).
    engine::Tweens::Kill(t);
    t->SetLocalScale(engine::Vector3(1.3f, 1.3f, 1.3f));
    auto pop = engine::Tweens::Scale(t, 1.0f, 0.6f).SetEase(engine::Ease::OutCirc);
    // ShowCheck waits for the 0.6 s pop to finish, so the 0 is seen before it fades. If Kill(0)
    // comes 0.2 s after Kill(1), the first pop is dropped and the wait starts again from the
    // second.
    if (amountLeft == 0) pop.OnComplete([this] { ShowCheck(); });
}

// Swaps the count for the check mark: the number fades out while the mark fades in and shrinks
// from 1.4 to its normal size. Either one may be missing.
void UIGameMenu::ShowCheck() {
    if (engine::Text* k = killsAmount.Get()) engine::UiTweens::Fade(k, 0.0f, 0.3f);
    engine::Image* check = killsCheck.Get();
    if (!check) return;
    check->gameObject()->SetActive(true);
    // Only the alpha is cleared, so the mark fades in from invisible with its own tint.
    check->color.a = 0;
    engine::UiTweens::Fade(check, 1.0f, 0.3f);
    engine::Transform* t = check->transform();
    t->SetLocalScale(engine::Vector3(1.4f, 1.4f, 1.4f));
    engine::Tweens::Scale(t, 1.0f, 0.5f).SetEase(engine::Ease::OutCirc);
}

void UIGameMenu::Perfect() {
    // With happy set, PlaceText draws the word from its own list and ignores the text argument.
    if (UIHappyText* h = happyText.Get()) h->PlaceText(true, "");
}

void UIGameMenu::AddGold(int moneyAmount) {
    UICurrencyNode2* node = currencyNode.Get();
    if (!node) return;
    node->AddCurrencyInstant(moneyAmount);
    node->Flew();
}

// Moves the hint one frame on: decide whether it hides, step alpha towards that, then apply alpha
// to label and hand.
void UIGameMenu::TutorUpdate(float delta) {
    hodlTimer += delta;
    bool hide;
    const GameController* controller = GameController::instance().Get();
    // A missing controller counts as a missing player, and both hide the hint.
    const Character* player = controller ? controller->player.Get() : nullptr;
    if (player && player->isActiveAndEnabled()) {
        hide = hideTutor;
        // Lifting the finger restarts the swing, so the returning hand sets out from its resting
        // place.
        if (hideTutorPrev && !hideTutor) hodlTimer = 0;
    } else {
        // Acts as if a finger were down. Once the player is active and hideTutor is written false,
        // that counts as a release and the swing starts from zero.
        hideTutor = true;
        hide = true;
    }
    hideTutorPrev = hideTutor;

    const float target = hide ? 0.0f : 1.0f;
    // Snaps when closer than 1.2 steps, so alpha can't overshoot and jitter round the target. With
    // delta 0.02 a step is 0.09 and the limit 0.108: from 0.9 alpha goes straight to 1. A full
    // fade takes about 0.22 s.
    if (std::fabs(alpha - target) < delta * HINT_FADE_SPEED * 1.2f)
        alpha = target;
    else
        alpha += (target - alpha >= 0 ? 1.0f : -1.0f) * HINT_FADE_SPEED * delta;

    if (engine::Text* hold = holdLabel.Get()) {
        engine::Color c = holdColorDark;
        // With the default values the pulse runs between 0.6 and 1.0, and alpha scales it down
        // while the hint fades.
        c.a = alpha *
              (holdColorDark.a + std::cos(engine::Time::timeSinceLevelLoad * fadeFreq) * fadeAmpl);
        hold->color = c;
    }
    if (engine::Image* h = hand.Get()) {
        // The quarter-turn phase makes the cosine 0 at hodlTimer 0, so the hand starts at rest. It
        // then moves towards positive x and reaches 150 units after about 0.63 s.
        h->rectTransform()->SetAnchoredPosition(
            anchPos0 -
            engine::Vector2(HAND_SWING * std::cos(HAND_FREQ * hodlTimer + 1.5707964f), 0));
        h->color.a = alpha;
    }
}

}  // namespace game
