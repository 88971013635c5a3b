// EndPoint's end sequence.
#include "game/flow/end_point.h"

#include "game/flow/game_controller.h"
#include "game/flow/ui_connector.h"
#include "game/player/camera_controller2.h"
#include "game/player/character.h"
#include "game/ui/ui_end_node.h"
#include "game/ui/ui_game_menu.h"
#include "kitbag/runtime/singleton_timer.h"

namespace game {

void EndPoint::Activate() {
    // Once per attempt: entering again would report the level and advance it a second time.
    if (active) return;
    if (GameController* gc = GameController::instance().Get())
        if (Character* c = gc->player.Get(); c && c->dead) return;
    active = true;
    checkpointN.SetValue(1);
    // From here on the level counts as finished: the character can no longer die.
    if (UIConnector::instance())
        if (engine::Ref<UIEndNode> end = UIConnector::GetEndNode()) end->MarkEndReached();
    kitbag::SingletonTimer::AddTimer(endDelay,
                                     kitbag::SingletonTimer::Action::Bind<&EndPoint::Finish>(this));
}

void EndPoint::Finish() {
    if (GameController* gc = GameController::instance().Get())
        if (CameraController2* cam = gc->gameCamera.Get()) cam->SetEnabled(false);
    if (engine::Ref<UIGameMenu> hud = UIConnector::GetGameMenu()) hud->Disappear();
    if (engine::Ref<UIEndNode> end = UIConnector::GetEndNode()) end->Appear();
}

void EndPoint::Describe(engine::ClassBuilder<EndPoint>& b) {
    b.Field("endDelay", &EndPoint::endDelay).Field("checkpointN", &EndPoint::checkpointN);
    b.Method("Activate", &EndPoint::Activate);
}

HUSHRUN_REGISTER_TYPE(EndPoint)

}  // namespace game
