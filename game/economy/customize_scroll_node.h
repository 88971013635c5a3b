// CustomizeScrollNode: one page of skin buttons. A press on button i is announced to every
// listener through a static event.
#pragma once

#include <vector>

#include "engine/core/class_description.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/vector3.h"
#include "engine/ui/image.h"

namespace game {

class CustomizeBtn;

class CustomizeScrollNode : public engine::Behaviour {
    HUSHRUN_TYPE(CustomizeScrollNode, engine::Behaviour)

public:
    std::vector<engine::Ref<CustomizeBtn>> btns;
    // The index on its page of the pressed button.
    static inline engine::Event<int> CustomizeBtnPressed;

    // Bound to button i.
    void BtnPressed(int i);
    void SetupNodeBtn(int i, const engine::SpriteRef& bgSpr, bool active);
    // Pops button i: scale 1.2, back to 1 in 0.2 s.
    void ScaleBtn(int i);
    engine::Vector3 BtnPos(int i) const;
    CustomizeBtn* Btn(int i) const;

    static void Describe(engine::ClassBuilder<CustomizeScrollNode>& b);
};

}  // namespace game
