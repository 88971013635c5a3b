// UIMainMenu's first-frame decision, hint, progress points and coming-soon spawns.
#include "game/ui/ui_main_menu.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/instantiate.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tweens.h"
#include "game/flow/game_controller.h"
#include "game/flow/ui_connector.h"
#include "game/services/kit_wrapper.h"
#include "game/ui/controls_swapper.h"
#include "game/ui/ui_button.h"
#include "game/ui/ui_game_menu.h"
#include "game/ui/ui_soon_initter.h"
#include "kitbag/runtime/singleton_timer.h"
#include "kitbag/utils/d_log.h"

namespace game {

// Runs the menu from scene start to the hand-over to play. Start fills the caption, progress
// points and hint; the first Update then lets FirstFrame either keep the menu or skip it and start
// play at once. While the menu stays, Update animates hint, hand and next point from the level
// clock. GameStart fades the menu, shows the HUD and leaves the real start to StartPlay, which a
// timer calls later. GameController's gameStarted flag is what both routes into play set.
void UIMainMenu::Start() {
    if (UIConnector::instance())
        if (engine::Ref<ControlsSwapper> swapper = UIConnector::GetControlsSwapper())
            swapper->UpdateBtn();
    SetBar();
    if (engine::Text* label = levelLabel.Get())
        label->text = "LEVEL " + std::to_string(levelN.Value() + 1);
    // Read before Update first swings the hand, since every later position is an offset from this
    // one.
    if (engine::Image* h = hand.Get()) anchPos0 = h->rectTransform()->anchoredPosition();
    HintTextUpdate();
}

void UIMainMenu::Update() {
    if (!initted) {
        // Set before the call, so the decision is made once; GameStart also refuses presses until
        // then.
        initted = true;
        FirstFrame();
        // FirstFrame may have switched the menu off, and then there is nothing left to animate.
        if (!gameObject()->activeSelf()) return;
    }
    const float t = engine::Time::timeSinceLevelLoad;
    // Every frame: the swapper below the hint can change the gesture while the menu shows.
    HintTextUpdate();
    if (engine::Text* hold = holdLabel.Get()) {
        engine::Color c = holdColorDark;
        // With the default colour and amplitude the opacity runs between 0.6 and 1.0.
        c.a = holdColorDark.a + std::cos(t * fadeFreq) * fadeAmpl;
        hold->color = c;
    }
    if (engine::Image* h = hand.Get())
        h->rectTransform()->SetAnchoredPosition(
            anchPos0 + engine::Vector2(HAND_SWING * std::cos(HAND_FREQ * t), 0));
    if (engine::Image* p = lastPoint.Get()) {
        // Maps the cosine from -1..1 to 0..1. At time 0 the point shows nextColor2, and at the
        // default frequency it comes back to it about every 1.26 s.
        const float a = std::clamp(std::cos(colorbarFreq * t) * 0.5f + 0.5f, 0.0f, 1.0f);
        p->color = engine::Color::Lerp(nextColor1, nextColor2, a);
    }
}

void UIMainMenu::FirstFrame() {
    // The menu stays only if both hold. Index 4 entered with hasMenu set is reported as level 5
    // and waits for a press; index 0, or any level without hasMenu, goes straight into play.
    if (hasMenu.Value() && levelN.Value() != 0) {
        KitWrapper::TrackLevelStarted(levelN.Value() + 1);
        return;
    }
    if (GameController* gc = GameController::instance().Get()) gc->gameStarted = true;
    // Here the menu vanishes without a fade, and the HUD takes over in the same frame.
    gameObject()->SetActive(false);
    if (UIConnector::instance())
        if (engine::Ref<UIGameMenu> hud = UIConnector::GetGameMenu()) hud->Appear();
}

void UIMainMenu::HintTextUpdate() {
    hint_.Show(holdLabel.Get(), repushToContinue.Value(), tapText);
}

void UIMainMenu::GameStart() {
    // Two presses within the hand-over would start the level twice.
    if (starting_ || !initted) return;
    starting_ = true;
    // The timer is set before the canvas group is looked at, so play starts even without one. Its
    // 0.6 s is longer than the 0.3 s fade, which leaves the menu invisible by the time StartPlay
    // switches it off.
    kitbag::SingletonTimer::AddTimer(
        START_DELAY, kitbag::SingletonTimer::Action::Bind<&UIMainMenu::StartPlay>(this));
    if (engine::CanvasGroup* group = canvasGroup.Get()) {
        // A fade already running on the group would work against this one.
        engine::Tweens::Kill(group);
        engine::UiTweens::Fade(group, 0.0f, FADE_TIME);
        // The fading menu no longer takes presses.
        group->interactable = false;
        group->blocksRaycasts = false;
    }
    if (UIConnector::instance())
        if (engine::Ref<UIGameMenu> hud = UIConnector::GetGameMenu()) hud->Appear();
}

// The delayed half of GameStart: the HUD is already showing, but the level counts as started only
// from here.
void UIMainMenu::StartPlay() {
    if (GameController* gc = GameController::instance().Get()) gc->gameStarted = true;
    gameObject()->SetActive(false);
}

// Points before the current level get the unlock sprite and the current one the next sprite. Index
// 23 gives count 3: points 0 to 2 are unlocked and point 3 is the next. Later points keep their
// authored look.
void UIMainMenu::SetBar() {
    // Adding 10 keeps the result in 0..9 for a negative index too: -1 gives 9.
    const int count = ((levelN.Value() % 10) + 10) % 10;
    const int used = std::min<int>(10, static_cast<int>(points.size()));
    for (int i = 0; i < count && i < used; ++i)
        if (engine::Image* p = points[static_cast<size_t>(i)].Get()) p->sprite = unlock;
    // The error depends on the level: with six points, count 3 works as usual, while count 7
    // unlocks all six and stops here. lastPoint is not set on this path, so it gives Update no
    // point to pulse.
    if (count >= used) {
        kitbag::DLog::Error(
            "UIMainMenu has " + std::to_string(points.size()) + " progress points; it needs 10",
            this);
        return;
    }
    engine::Image* p = points[static_cast<size_t>(count)].Get();
    if (!p) return;
    p->sprite = next;
    engine::RectTransform* rt = p->rectTransform();
    // The tenth point, count 9, has a size and place of its own.
    rt->SetSizeDelta(count == 9 ? sizeLastNext : sizeNext);
    rt->SetAnchoredPosition(count == 9 ? posLastNext : posNext);
    p->color = nextColor1;
    // Hands the point to Update, which pulses its colour from now on.
    lastPoint = p;
}

// Any nonzero value means the missions button. A missing button is passed on as a null transform,
// and if no copy comes back there is nothing to colour.
void UIMainMenu::ComingSoonUpdate(int missions) {
    UIButton* button = missions != 0 ? missionsBtn.Get() : itemsBtn.Get();
    engine::GameObject* copy =
        SpawnComingSoon(animationComingSoon.Get(), button ? button->transform() : nullptr,
                        soonShift, transform(), SOON_LIFETIME);
    if (!copy) return;
    // The colour goes on the spawned copy, so animationComingSoon itself stays as authored. A copy
    // without a text is left as it is.
    if (engine::Text* text = copy->GetComponentInChildren<engine::Text>(true))
        text->color = schemeN.Value() == 1 ? holdColorDark : holdColorLight;
}

// Names the authored settings and the two handlers. The run-time members anchPos0, lastPoint and
// initted are left out.
void UIMainMenu::Describe(engine::ClassBuilder<UIMainMenu>& b) {
    b.Field("levelLabel", &UIMainMenu::levelLabel)
        .Field("canvasGroup", &UIMainMenu::canvasGroup)
        .Field("animationComingSoon", &UIMainMenu::animationComingSoon)
        .Field("missionsBtn", &UIMainMenu::missionsBtn)
        .Field("itemsBtn", &UIMainMenu::itemsBtn)
        .Field("soonShift", &UIMainMenu::soonShift)
        .Field("holdColorDark", &UIMainMenu::holdColorDark)
        .Field("holdColorLight", &UIMainMenu::holdColorLight)
        .Field("holdLabel", &UIMainMenu::holdLabel)
        .Field("hand", &UIMainMenu::hand)
        .Field("repushToContinue", &UIMainMenu::repushToContinue)
        .Field("tapText", &UIMainMenu::tapText)
        .Field("schemeN", &UIMainMenu::schemeN)
        .Field("levelN", &UIMainMenu::levelN)
        .Field("hasMenu", &UIMainMenu::hasMenu)
        .Field("fadeFreq", &UIMainMenu::fadeFreq)
        .Field("fadeAmpl", &UIMainMenu::fadeAmpl)
        .Field("colorbarFreq", &UIMainMenu::colorbarFreq)
        .Field("points", &UIMainMenu::points)
        .Field("unlock", &UIMainMenu::unlock)
        .Field("next", &UIMainMenu::next)
        .Field("sizeNext", &UIMainMenu::sizeNext)
        .Field("posNext", &UIMainMenu::posNext)
        .Field("sizeLastNext", &UIMainMenu::sizeLastNext)
        .Field("posLastNext", &UIMainMenu::posLastNext)
        .Field("nextColor1", &UIMainMenu::nextColor1)
        .Field("nextColor2", &UIMainMenu::nextColor2);
    b.Method("GameStart", &UIMainMenu::GameStart)
        .Method("ComingSoonUpdate", &UIMainMenu::ComingSoonUpdate);
}

HUSHRUN_REGISTER_TYPE(UIMainMenu)

}  // namespace game
