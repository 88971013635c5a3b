// ObstructionScanner: on the game's camera. Late in every frame it casts one ray from the camera
// to the followed character (the game camera's target: the ragdoll root after death) and turns
// the first obstruction it hits see-through, when that obstruction is a SeeThroughObject.
#pragma once

#include "engine/core/class_description.h"
#include "engine/core/component.h"
#include "engine/core/layers.h"

namespace game {

class ObstructionScanner : public engine::Behaviour {
    HUSHRUN_TYPE(ObstructionScanner, engine::Behaviour)

public:
    // Layers that can block the view.
    engine::LayerMask obstructionMask;

    void LateUpdate() override;

    static void Describe(engine::ClassBuilder<ObstructionScanner>& b);
};

}  // namespace game
