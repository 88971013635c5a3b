// EnableScaler: gives its object a small pop (90 % to full size, back ease-out) each time it is
// enabled. It runs on unscaled time, so a panel shown while the game is paused still pops.
#pragma once

#include "engine/core/class_description.h"
#include "engine/core/component.h"
#include "engine/tween/tween.h"

namespace game {

class EnableScaler : public engine::Behaviour {
    HUSHRUN_TYPE(EnableScaler, engine::Behaviour)

public:
    void OnEnable() override;

    static void Describe(engine::ClassBuilder<EnableScaler>&) {}

private:
    engine::TweenHandle pop_;
};

}  // namespace game
