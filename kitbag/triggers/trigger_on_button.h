// TriggerOnButton: raises triggers by keys. Entry i tests key buttons[i] the way pTypes[i] says
// and raises triggers[i] in every frame the test holds. The three arrays run in parallel; entries
// beyond the shortest of them are ignored.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/class_description.h"
#include "engine/core/component.h"
#include "engine/input/input.h"
#include "kitbag/triggers/simple_trigger.h"

namespace kitbag {

class TriggerOnButton : public engine::Behaviour {
    HUSHRUN_TYPE(TriggerOnButton, engine::Behaviour)

public:
    enum class PressType : int32_t {
        OnPress = 0,    // the frame the key goes down
        OnHold = 1,     // every frame it is down
        OnRelease = 2,  // the frame it comes up
        OnNotHold = 3,  // every frame it is up
    };

    std::vector<engine::KeyCode> buttons;
    std::vector<PressType> pTypes;
    std::vector<engine::Ref<SimpleTrigger>> triggers;

    void Update() override;

    // Fields: buttons (key names such as "Space" or "R"), pTypes, triggers.
    static void Describe(engine::ClassBuilder<TriggerOnButton>& b);
};

}  // namespace kitbag
