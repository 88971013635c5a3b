// Wayobject: the empty marker base of things that sit on a level's routes (guards derive from it).
#pragma once

#include "engine/core/class_description.h"
#include "engine/core/component.h"

namespace game {

class Wayobject : public engine::Behaviour {
    HUSHRUN_TYPE(Wayobject, engine::Behaviour)
};

}  // namespace game
