// GameStartCustom's wait and level entry.
#include "game/flow/game_start_custom.h"

#include "game/services/sdk/publisher_sdk.h"
#include "kitbag/utils/d_log.h"

namespace game {

// Awake starts a coroutine that looks at the SDK once a frame until it is ready, then enters the
// level through levelLoader, or logs an error when none is assigned.
void GameStartCustom::Awake() {
    StartCoroutine(StartGame());
}

engine::Coroutine GameStartCustom::StartGame() {
    while (!PublisherSdk::isInitialized()) co_await engine::NextFrame{};
    if (LevelLoader* loader = levelLoader.Get())
        loader->LoadCurrentLevel();
    else
        kitbag::DLog::Error("GameStartCustom has no level loader", this);
}

HUSHRUN_REGISTER_TYPE(GameStartCustom)

}  // namespace game
