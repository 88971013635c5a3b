// UINode: a screen node that can be faded away and brought back.
#pragma once

#include "engine/core/class_description.h"
#include "engine/core/component.h"

namespace game {

class UINode : public engine::Behaviour {
    HUSHRUN_TYPE(UINode, engine::Behaviour)

public:
    virtual void Fade() = 0;
    virtual void Appear() = 0;
};

}  // namespace game
