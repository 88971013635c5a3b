// UIDeathScreen's fade, report and restart.
#include "game/ui/ui_death_screen.h"

#include "engine/core/game_object.h"
#include "engine/prefs/player_prefs.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_tweens.h"
#include "game/enemies/kills_manager.h"
#include "game/flow/game_controller.h"
#include "game/flow/ui_connector.h"
#include "game/services/kit_wrapper.h"
#include "game/ui/ui_game_menu.h"
#include "kitbag/runtime/singleton_timer.h"

namespace game {

// Opens the death screen once, then hands over to a timer that reports the failure and restarts
// the level. Appear clears hasMenu at once, well before the restart, so the level that loads next
// goes straight into play. It replaces a running fade of the canvas group with its own and hides
// the HUD. ReportAndRestart runs after the delay and asks for the restart last, once the report
// and the possible interstitial are done.
void UIDeathScreen::Appear() {
    if (appeared_) return;
    appeared_ = true;
    hasMenu.SetValue(false);
    gameObject()->SetActive(true);
    if (engine::CanvasGroup* group = canvasGroup.Get()) {
        engine::Tweens::Kill(group);
        engine::UiTweens::Fade(group, 1.0f, FADE_TIME);
    }
    // The HUD steps aside for the screen, as it does for the results.
    if (UIConnector::instance())
        if (engine::Ref<UIGameMenu> hud = UIConnector::GetGameMenu()) hud->Disappear();
    kitbag::SingletonTimer::AddTimer(
        RESTART_DELAY,
        kitbag::SingletonTimer::Action::Bind<&UIDeathScreen::ReportAndRestart>(this));
}

void UIDeathScreen::ReportAndRestart() {
    KillsManager* referee = KillsManager::instance().Get();
    // The stored index starts at 0 and the report at 1, so index 0 is sent as level 1. Without a
    // kills manager the report says 0 kills.
    KitWrapper::TrackLevelFailed(levelN.Value() + 1, referee ? referee->GetKills() : 0);
    if (engine::PlayerPrefs::GetInt("rateus_showed", 0) == 1)
        KitWrapper::ShowInterstitial("ad_interstitial_death");
    if (GameController* gc = GameController::instance().Get()) gc->Restart();
}

void UIDeathScreen::Describe(engine::ClassBuilder<UIDeathScreen>& b) {
    b.Field("levelN", &UIDeathScreen::levelN)
        .Field("hasMenu", &UIDeathScreen::hasMenu)
        .Field("canvasGroup", &UIDeathScreen::canvasGroup);
    b.Method("Appear", &UIDeathScreen::Appear);
}

HUSHRUN_REGISTER_TYPE(UIDeathScreen)

}  // namespace game
