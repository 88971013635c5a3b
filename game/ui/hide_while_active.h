// HideWhileActive: hides other objects while its own object is active (a screen hides the menu
// under it) and shows them again when it goes.
#pragma once

#include <vector>

#include "engine/core/class_description.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace game {

class HideWhileActive : public engine::Behaviour {
    HUSHRUN_TYPE(HideWhileActive, engine::Behaviour)

public:
    std::vector<engine::Ref<engine::GameObject>> targets;

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(engine::ClassBuilder<HideWhileActive>& b);
};

}  // namespace game
