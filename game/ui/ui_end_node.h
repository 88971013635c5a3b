// UIEndNode: the results screen, opened when the character reaches the level end. Its reveal is
// filled in with the screens' work; the character asks whether it is showing.
#pragma once

#include "engine/core/class_description.h"
#include "engine/core/component.h"

namespace game {

class UIEndNode : public engine::Behaviour {
    HUSHRUN_TYPE(UIEndNode, engine::Behaviour)

public:
    // The screen is up: its object is active (it is inactive until the level end opens it).
    bool IsShowing() const;

    static void Describe(engine::ClassBuilder<UIEndNode>& b);
};

}  // namespace game
