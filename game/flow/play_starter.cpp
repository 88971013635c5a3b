// PlayStarter: sets the started flag.
#include "game/flow/play_starter.h"

#include "game/flow/game_controller.h"
#include "game/flow/ui_connector.h"
#include "game/ui/ui_game_menu.h"

namespace game {

void PlayStarter::Start() {
    if (GameController* gc = GameController::instance().Get()) gc->gameStarted = true;
    // GetGameMenu logs an error when there is no registry, so the instance is tested first and a
    // scene without one starts quietly.
    if (UIConnector::instance())
        if (UIGameMenu* hud = UIConnector::GetGameMenu().Get()) hud->Appear();
}

HUSHRUN_REGISTER_TYPE(PlayStarter)

}  // namespace game
