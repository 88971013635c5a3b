// GameController's start settings, shakes and restart.
#include "game/flow/game_controller.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "game/player/camera_controller2.h"
#include "game/player/character.h"
#include "kitbag/runtime/shake_transform.h"
#include "kitbag/utils/d_log.h"

namespace game {

// Applies the run settings when the scene starts and turns landings, kills and the death into
// shake events. Start hooks OnPlayerLanded to the landing trigger; on each landing that handler
// reads the fall height and lets LandingShakeFor pick the shake. ShakeKill and ShakeDeath have a
// fixed shake and skip that choice.
void GameController::Start() {
    // Undoes a death's slow motion and a pause from the previous run of the scene.
    engine::Time::timeScale = 1;
    engine::Application::targetFrameRate = 60;
    engine::Input::multiTouchEnabled = false;
    if (playerLandTrig)
        playerLandTrig->AddCallback(
            this, kitbag::Trigger::RaiseFunction::Bind<&GameController::OnPlayerLanded>(this));
    else
        kitbag::DLog::Log("GameController has no landing trigger", this);
}

void GameController::OnPlayerLanded() {
    // The character comes from the trigger's author, not from the player field, so a raise by an
    // object without a Character shakes nothing.
    engine::GameObject* author = playerLandTrig ? playerLandTrig->AuthorGO() : nullptr;
    Character* c = author ? author->GetComponent<Character>() : nullptr;
    if (!c) return;
    // Null covers both a fall too low to shake and a shake that was not assigned.
    if (kitbag::ShakeTransformEventData* shake = LandingShakeFor(c->GetFallHeight()))
        kitbag::ShakeTransform::AddShakeEvent(shake, engine::Vector3::zero);
}

kitbag::ShakeTransformEventData* GameController::LandingShakeFor(float h) const {
    // With heights 2 and 5, a fall of 2 gives nothing, 3 gives the small shake and 5 the big one.
    // With both left at 0, even a fall of 0 shakes big.
    if (h > shakeHeightSmall && h < shakeHeightBig) return shakeSmall.Get();
    // A landing from exactly the big height shakes big too, instead of falling between the two.
    if (h >= shakeHeightBig) return shakeBig.Get();
    return nullptr;
}

void GameController::ShakeKill() {
    kitbag::ShakeTransform::AddShakeEvent(shakeKill.Get(), engine::Vector3::zero);
}

void GameController::ShakeDeath() {
    kitbag::ShakeTransform::AddShakeEvent(shakeDeath.Get(), engine::Vector3::zero);
}

void GameController::Restart() {
    engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().name(),
                                    engine::LoadSceneMode::Single);
}

// gameStarted is left out here, in keeping with its rule of not being saved.
void GameController::Describe(engine::ClassBuilder<GameController>& b) {
    b.Field("player", &GameController::player).Field("gameCamera", &GameController::gameCamera);
    b.Field("playerLandTrig", &GameController::playerLandTrig);
    b.Field("shakeSmall", &GameController::shakeSmall).Field("shakeBig", &GameController::shakeBig);
    b.Field("shakeDeath", &GameController::shakeDeath)
        .Field("shakeKill", &GameController::shakeKill);
    b.Field("shakeHeightSmall", &GameController::shakeHeightSmall);
    b.Field("shakeHeightBig", &GameController::shakeHeightBig);
    b.Method("Restart", &GameController::Restart);
    b.Method("ShakeKill", &GameController::ShakeKill);
    b.Method("ShakeDeath", &GameController::ShakeDeath);
}

HUSHRUN_REGISTER_TYPE(GameController)

}  // namespace game
