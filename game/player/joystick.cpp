// Joystick: drag offset and the begin and end events.
#include "game/player/joystick.h"

#include "engine/core/game_object.h"

namespace game {

// Turns the UI's drag callbacks into a stored offset, a drag flag and two events. OnBeginDrag
// raises the flag, OnDrag refreshes the offset, and OnEndDrag clears both.
HUSHRUN_REGISTER_TYPE(Joystick)

void Joystick::OnBeginDrag(engine::PointerEventData&) {
    m_IsDrag = true;
    if (OnBeginMove.HasListeners()) OnBeginMove.Invoke();
}

void Joystick::OnDrag(engine::PointerEventData& data) {
    // Measured from the press point, not the previous event: a press at (100, 100) dragged to
    // (160, 180) gives (60, 80), whose direction is (0.6, 0.8).
    s_Direction = data.position - data.pressPosition;
}

void Joystick::OnEndDrag(engine::PointerEventData&) {
    // Offset and flag are cleared before OnEndMove, so listeners already see the drag as over.
    s_Direction = engine::Vector2::zero;
    m_IsDrag = false;
    if (OnEndMove.HasListeners()) OnEndMove.Invoke();
}

void Joystick::OnPointerDown(engine::PointerEventData&) {}
void Joystick::OnPointerUp(engine::PointerEventData&) {}

engine::RectTransform* Joystick::rectTransform() const {
    return dynamic_cast<engine::RectTransform*>(transform());
}

void Joystick::Describe(engine::ClassBuilder<Joystick>& b) {
    b.Field("s_Direction", &Joystick::s_Direction)
        .Field("m_LenghtDeviation", &Joystick::m_LenghtDeviation)
        .Field("m_BaseJoystick", &Joystick::m_BaseJoystick)
        .Field("m_HandleJoystick", &Joystick::m_HandleJoystick)
        .Field("m_DefaultAnchor", &Joystick::m_DefaultAnchor);
}

}  // namespace game
