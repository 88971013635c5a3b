// PlayStarter: starts play as soon as the scene starts (the game controller's started flag and
// the HUD),
// for scenes that have no main menu to do it, such as test arenas.
#pragma once

#include "engine/core/class_description.h"
#include "engine/core/component.h"

namespace game {

class PlayStarter : public engine::Behaviour {
    HUSHRUN_TYPE(PlayStarter, engine::Behaviour)

public:
    void Start() override;
};

}  // namespace game
