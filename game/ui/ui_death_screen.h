// UIDeathScreen: the screen opened when the character dies. Its fade, report and restart are
// filled in with the screens' work; Appear already shows it.
#pragma once

#include "engine/core/class_description.h"
#include "engine/core/component.h"

namespace game {

class UIDeathScreen : public engine::Behaviour {
    HUSHRUN_TYPE(UIDeathScreen, engine::Behaviour)

public:
    // Shows the screen (activates its object).
    void Appear();

    static void Describe(engine::ClassBuilder<UIDeathScreen>& b);
};

}  // namespace game
