// ControlsSwapper's display and toggle.
#include "game/ui/controls_swapper.h"

#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace game {

// The flag behind repushToContinue is the one state here: UpdateBtn turns it into display, and
// Start calls that once so the labels match before the first press. A flag changed elsewhere shows
// only at the next UpdateBtn.
void ControlsSwapper::Start() {
    UpdateBtn();
}

void ControlsSwapper::UpdateBtn() {
    const bool hold = repushToContinue.Value();
    if (engine::Text* t = startHold.Get()) t->gameObject()->SetActive(hold);
    if (engine::Text* t = startTap.Get()) t->gameObject()->SetActive(!hold);
    // Only alpha is written, so the tint stays and the image's object isn't deactivated.
    if (engine::Image* img = button.Get()) img->color.a = hold ? BUTTON_ALPHA_HOLD : 0.0f;
}

void ControlsSwapper::ModeSwitch() {
    repushToContinue.SetValue(!repushToContinue.Value());
    // Must follow the write, since UpdateBtn reads the flag back.
    UpdateBtn();
}

void ControlsSwapper::Describe(engine::ClassBuilder<ControlsSwapper>& b) {
    b.Field("button", &ControlsSwapper::button)
        .Field("repushToContinue", &ControlsSwapper::repushToContinue)
        .Field("startHold", &ControlsSwapper::startHold)
        .Field("startTap", &ControlsSwapper::startTap);
    b.Method("UpdateBtn", &ControlsSwapper::UpdateBtn)
        .Method("ModeSwitch", &ControlsSwapper::ModeSwitch);
}

HUSHRUN_REGISTER_TYPE(ControlsSwapper)

}  // namespace game
