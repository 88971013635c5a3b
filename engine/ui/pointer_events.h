// Pointer event data and the handler interfaces a component multiply-inherits to receive pointer
// events (see event_system.h for when each is sent).
#pragma once

#include "engine/core/object.h"
#include "engine/core/vector2.h"

namespace engine {

class GameObject;

// One pointer's state as handlers see it. Positions in screen pixels, origin bottom-left.
struct PointerEventData {
    int pointerId = 0;
    Vector2 position;
    // Movement since the previous frame.
    Vector2 delta;
    Vector2 pressPosition;
    // The object under the pointer that received enter (the topmost raycast target's handler).
    Ref<GameObject> pointerEnter;
    // The object that took the press (down handler, else click handler), while pressed.
    Ref<GameObject> pointerPress;
    // The raycast target the press landed on, handler or not.
    Ref<GameObject> rawPointerPress;
    // The object that takes drag events for this press.
    Ref<GameObject> pointerDrag;
    // The object that took the previous press (for counting clicks).
    Ref<GameObject> lastPress;
    // The topmost raycast target under the pointer this frame.
    Ref<GameObject> pointerCurrentRaycast;
    bool dragging = false;
    // Still a click candidate: false once another object took the drag.
    bool eligibleForClick = false;
    // Presses on the same object within 0.3 s (unscaled) count up.
    int clickCount = 0;
    float clickTime = 0;
    // Pressed, not yet released.
    bool pressed = false;
};

struct IPointerEnterHandler {
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& data) = 0;
};
struct IPointerExitHandler {
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& data) = 0;
};
struct IPointerDownHandler {
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& data) = 0;
};
struct IPointerUpHandler {
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& data) = 0;
};
struct IPointerClickHandler {
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& data) = 0;
};
// Sent to the drag handler when a press that might become its drag begins.
struct IInitializePotentialDragHandler {
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& data) = 0;
};
struct IBeginDragHandler {
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& data) = 0;
};
struct IDragHandler {
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& data) = 0;
};
struct IEndDragHandler {
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& data) = 0;
};

}  // namespace engine
