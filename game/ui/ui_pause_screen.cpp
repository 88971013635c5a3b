// UIPauseScreen's time freeze, and the keys and focus that open it.
#include "game/ui/ui_pause_screen.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "game/flow/game_controller.h"
#include "game/flow/ui_connector.h"
#include "game/player/character.h"
#include "game/ui/ui_death_screen.h"
#include "game/ui/ui_end_node.h"

namespace game {

// Stops the game by setting the global time scale to 0 while the screen's object is active, and
// puts the earlier scale back on Return. Whether the screen is shown is read from the object's
// active state, so no separate flag can fall out of step. UIPauseKeys polls Escape and the window
// focus on each update and asks InPlay before opening; closing needs no such check.
bool UIPauseScreen::IsShown() const {
    return gameObject() && gameObject()->activeSelf();
}

void UIPauseScreen::Appear() {
    // Recorded only on the first Appear: a second one while shown would read the frozen 0. A scale
    // of 0 or less is kept as 1, so that Return sets time running.
    if (!IsShown()) scaleBefore_ = engine::Time::timeScale > 0 ? engine::Time::timeScale : 1.0f;
    gameObject()->SetActive(true);
    engine::Time::timeScale = 0;
}

void UIPauseScreen::Return() {
    gameObject()->SetActive(false);
    engine::Time::timeScale = scaleBefore_;
}

void UIPauseScreen::Home() {
    if (GameController* gc = GameController::instance().Get()) gc->Restart();
}

void UIPauseScreen::Describe(engine::ClassBuilder<UIPauseScreen>& b) {
    b.Method("Appear", &UIPauseScreen::Appear)
        .Method("Return", &UIPauseScreen::Return)
        .Method("Home", &UIPauseScreen::Home);
}

HUSHRUN_REGISTER_TYPE(UIPauseScreen)

namespace {
// Pausing makes sense while the runner is in play: not on the menu, the results or the death.
bool InPlay() {
    GameController* gc = GameController::instance().Get();
    if (!gc || !gc->gameStarted) return false;
    if (Character* c = gc->player.Get(); c && c->dead) return false;
    if (UIConnector::instance()) {
        if (engine::Ref<UIEndNode> end = UIConnector::GetEndNode(); end && end->IsShowing())
            return false;
        if (engine::Ref<UIDeathScreen> d = UIConnector::GetDeathScreen(); d && d->IsShowing())
            return false;
    }
    return true;
}
}  // namespace

void UIPauseKeys::Update() {
    UIPauseScreen* screen = pauseScreen.Get();
    const bool focused = engine::Application::isFocused;
    const bool lostFocus = wasFocused_ && !focused;
    // Stored ahead of the early returns, so one focus loss counts for a single update even without
    // a screen.
    wasFocused_ = focused;
    if (!screen) return;
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) {
        if (screen->IsShown())
            screen->Return();
        else if (InPlay())
            screen->Appear();
        // Escape settles the update: losing focus at the same moment can't reopen the screen just
        // closed.
        return;
    }
    if (lostFocus && !screen->IsShown() && InPlay()) screen->Appear();
}

HUSHRUN_REGISTER_TYPE(UIPauseKeys)

}  // namespace game
