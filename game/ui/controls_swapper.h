// ControlsSwapper: shows which start gesture the controls expect (hold, or tap), and swaps it.
#pragma once

#include "engine/core/class_description.h"
#include "engine/core/component.h"
#include "kitbag/variables/boolean_reference.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class ControlsSwapper : public engine::Behaviour {
    HUSHRUN_TYPE(ControlsSwapper, engine::Behaviour)

public:
    engine::Ref<engine::Image> button;
    // The controls' start-gesture flag: true = hold to start again after lifting.
    kitbag::BooleanReference repushToContinue;
    engine::Ref<engine::Text> startHold, startTap;

    void Start() override;
    // Shows the mode the flag holds: the hold text and a faint button when true, the tap text
    // and a clear button when false. It only displays; it does not change the flag.
    void UpdateBtn();
    // Bound to the swap control: inverts the flag and shows the new mode.
    void ModeSwitch();

    static void Describe(engine::ClassBuilder<ControlsSwapper>& b);

private:
    static constexpr float BUTTON_ALPHA_HOLD = 0.30078125f;
};

}  // namespace game
