// GameController: the level's hub. It puts the engine into the game's run settings when the
// level starts, holds the character and the game camera for everyone else, carries the started
// flag that wakes the guards, turns landings, kills and the death into shakes, and restarts the
// level on request.
#pragma once

#include "engine/core/class_description.h"
#include "engine/core/object.h"
#include "kitbag/runtime/shake_transform_event_data.h"
#include "kitbag/runtime/singleton_mono.h"
#include "kitbag/triggers/simple_trigger.h"

namespace game {

class Character;
class CameraController2;

class GameController : public kitbag::SingletonMono<GameController> {
    HUSHRUN_TYPE(GameController, kitbag::SingletonMono<GameController>)

public:
    // The player started the level (not saved; false at every load).
    bool gameStarted = false;
    engine::Ref<Character> player;
    // Also says whether the level is being played: its enabled flag.
    engine::Ref<CameraController2> gameCamera;
    // The character's landing trigger.
    engine::Ref<kitbag::SimpleTrigger> playerLandTrig;
    engine::Ref<kitbag::ShakeTransformEventData> shakeSmall;  // a medium landing
    engine::Ref<kitbag::ShakeTransformEventData> shakeBig;    // a high landing
    engine::Ref<kitbag::ShakeTransformEventData> shakeDeath;
    engine::Ref<kitbag::ShakeTransformEventData> shakeKill;
    // Fall heights (world units) above which a landing shakes.
    float shakeHeightSmall = 0;
    float shakeHeightBig = 0;

    // Reloads the active scene by name (single load).
    void Restart();
    void ShakeKill();
    void ShakeDeath();
    // The shake a landing from fall height h starts: shakeSmall strictly between the two
    // heights, shakeBig from the big one up, none at or below the small one.
    kitbag::ShakeTransformEventData* LandingShakeFor(float h) const;

    void Start() override;

    static void Describe(engine::ClassBuilder<GameController>& b);

private:
    void OnPlayerLanded();
};

}  // namespace game
