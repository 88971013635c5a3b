// GameStartCustom: the start scene's component that waits for the publisher SDK, then has its
// LevelLoader enter the current level.
#pragma once

#include "engine/core/class_description.h"
#include "engine/core/component.h"
#include "game/flow/level_loader.h"

namespace game {

class GameStartCustom : public engine::Behaviour {
    HUSHRUN_TYPE(GameStartCustom, engine::Behaviour)

public:
    engine::Ref<LevelLoader> levelLoader;

    void Awake() override;
    engine::Coroutine StartGame();

    static void Describe(engine::ClassBuilder<GameStartCustom>& b) {
        b.Field("levelLoader", &GameStartCustom::levelLoader);
    }
};

}  // namespace game
