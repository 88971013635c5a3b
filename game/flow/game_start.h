// GameStart: the start scene's component that waits for the publisher SDK, then loads the scene
// at build index 1.
#pragma once

#include "engine/core/component.h"

namespace game {

class GameStart : public engine::Behaviour {
    HUSHRUN_TYPE(GameStart, engine::Behaviour)

public:
    void Awake() override;
    // Resumes every frame until the SDK is initialised, then starts the load.
    engine::Coroutine StartGame();
};

}  // namespace game
