// GameStart's wait and load.
#include "game/flow/game_start.h"

#include "engine/core/scene_manager.h"
#include "game/services/sdk/publisher_sdk.h"

namespace game {

// Started once, when the component is created.
void GameStart::Awake() {
    StartCoroutine(StartGame());
}

engine::Coroutine GameStart::StartGame() {
    while (!PublisherSdk::isInitialized()) co_await engine::NextFrame{};
    engine::SceneManager::LoadSceneAsync(1, engine::LoadSceneMode::Single);
}

HUSHRUN_REGISTER_TYPE(GameStart)

}  // namespace game
