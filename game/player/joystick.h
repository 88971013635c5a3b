// Joystick: an on-screen drag widget. While a drag lasts it reports the offset from the press
// point (screen pixels) and its direction; it tells listeners when a drag begins and ends. The
// UI's event system drives it; a cancelled touch ends the drag like a lift.
#pragma once

#include <functional>

#include "engine/core/class_description.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/vector2.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/rect_transform.h"
#include "kitbag/runtime/singleton_mono.h"

namespace game {

class Joystick : public kitbag::SingletonMono<Joystick>,
                 public engine::IBeginDragHandler,
                 public engine::IDragHandler,
                 public engine::IEndDragHandler,
                 public engine::IPointerDownHandler,
                 public engine::IPointerUpHandler {
    HUSHRUN_TYPE(Joystick, kitbag::SingletonMono<Joystick>)

public:
    using JoystickDelegate = std::function<void()>;

    // The drag offset in screen pixels; zero outside a drag.
    engine::Vector2 s_Direction;
    float m_LenghtDeviation = 100;
    engine::Ref<engine::RectTransform> m_BaseJoystick;
    engine::Ref<engine::RectTransform> m_HandleJoystick;
    engine::Ref<engine::RectTransform> m_DefaultAnchor;
    bool m_IsDrag = false;

    engine::Event<> OnBeginMove;
    engine::Event<> OnEndMove;

    // The normalised drag offset; zero outside a drag.
    engine::Vector2 GetDirection() const { return s_Direction.normalized(); }
    bool isDrag() const { return m_IsDrag; }

    void OnBeginDrag(engine::PointerEventData& data) override;
    void OnDrag(engine::PointerEventData& data) override;
    void OnEndDrag(engine::PointerEventData& data) override;
    void OnPointerDown(engine::PointerEventData& data) override;
    void OnPointerUp(engine::PointerEventData& data) override;

    static void Describe(engine::ClassBuilder<Joystick>& b);

private:
    // Its own rectangle (null when it is not on a canvas object).
    engine::RectTransform* rectTransform() const;
};

}  // namespace game
