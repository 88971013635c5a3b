// AlwaysPerpendicular: a billboard child. Late in every frame it takes the game camera's rotation
// and sits at its starting offset from its parent, scaled by the parent's world scale but not
// turned with it, so it stays above or beside the parent whichever way the parent faces.
// The game camera is the game controller's; without one, the main camera.
#pragma once

#include "engine/core/class_description.h"
#include "engine/core/component.h"
#include "engine/core/vector3.h"

namespace game {

class AlwaysPerpendicular : public engine::Behaviour {
    HUSHRUN_TYPE(AlwaysPerpendicular, engine::Behaviour)

public:
    // The local position at start.
    engine::Vector3 locPos;

    void Start() override;
    void LateUpdate() override;

    static void Describe(engine::ClassBuilder<AlwaysPerpendicular>& b);
};

}  // namespace game
