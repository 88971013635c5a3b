// UITouchArea's press.
#include "game/ui/ui_touch_area.h"

namespace game {

// Runs the onPress calls at touch-down, provided the component is active and enabled.
void UITouchArea::OnPointerDown(engine::PointerEventData&) {
    if (isActiveAndEnabled()) onPress.Invoke();
}

HUSHRUN_REGISTER_TYPE(UITouchArea)

}  // namespace game
