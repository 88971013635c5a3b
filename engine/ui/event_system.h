// The event system: turns pointer samples (the mouse and every touch) into pointer events on
// canvas objects.
//
// When: once per frame in the input phase, right after input is read (subsystem priority
// kDispatchPriority; input readers register below it), before fixed updates and updates, so
// game code sees this frame's clicks in its Update. Tests may also call Process() directly.
//
// What, per pointer sample:
//  - the topmost raycast target under it is found: root canvases from the highest sortingOrder
//    down, within a canvas the last graphic in draw order; only enabled graphics with
//    raycastTarget, not under a canvas group that blocks raycasts, inside any RectMask2D;
//  - enter/exit go to every handler object between the old and the new target and their common
//    ancestor (exits first); a pointer that disappears gets its exits;
//  - a press sends down to the nearest down handler up from the target (that object, or else the
//    nearest click handler, becomes pointerPress), and initialize-potential-drag to the nearest
//    drag handler (pointerDrag);
//  - while pressed, the drag begins once the squared distance from the press point reaches the
//    squared threshold; from then on a moving pointer sends drag; a drag handler other than the
//    pressed object takes the press away (the pressed object gets up, and no click follows);
//  - the release sends up to pointerPress, click when the nearest click handler under the pointer
//    is pointerPress and it is still eligible, then end drag.
// Handlers are the enabled behaviours of an active object implementing the interface; every such
// component on the chosen object receives the event.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/vector2.h"
#include "engine/ui/pointer_events.h"

namespace engine {

class GameObject;

// One pointer this frame: its id (the mouse and each touch have their own), where it is, and
// whether it is down. A pointer missing from a frame's samples has gone (a lifted touch).
struct PointerSample {
    int id = 0;
    Vector2 screenPosition;
    bool pressed = false;
};

// Fills the vector (already cleared) with this frame's samples.
using PointerSource = std::function<void(std::vector<PointerSample>&)>;

class EventSystem {
public:
    static constexpr int kDispatchPriority = 100;

    // The source of pointer samples; the app's engine wiring installs one. Cleared by reset.
    static void SetPointerSource(PointerSource source);
    // Pixels a press must move before it becomes a drag.
    static inline float pixelDragThreshold = 10;

    // Reads the source and dispatches events (normally called by the frame loop).
    static void Process();
    // Dispatches events for these samples instead of the source's.
    static void Process(const std::vector<PointerSample>& samples);

    // The topmost raycast target under a screen point, or null (lays out the canvases first).
    static GameObject* RaycastTop(const Vector2& screenPoint);
    // True when some pointer is over a raycast target (what "pointer over UI" checks want).
    static bool IsPointerOverGameObject();
    // The event data of a pointer seen in the last processed frame, or null.
    static const PointerEventData* GetPointer(int pointerId);

    // True when `go` has an active handler of interface T.
    template <class T>
    static bool HasHandler(const GameObject* go) {
        if (!go || !go->activeInHierarchy()) return false;
        for (Component* c : go->GetAllComponents())
            if (IsLiveHandler(c) && dynamic_cast<T*>(c)) return true;
        return false;
    }
    // The nearest object from `go` upwards with an active handler of interface T, or null.
    template <class T>
    static GameObject* GetEventHandler(GameObject* go) {
        for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
            if (HasHandler<T>(t->gameObject())) return t->gameObject();
        return nullptr;
    }
    // Calls fn on every active handler of T on `go`; false when there was none.
    template <class T, class F>
    static bool Execute(GameObject* go, F&& fn) {
        if (!go || !go->activeInHierarchy()) return false;
        bool any = false;
        // By index: a handler may add components.
        const auto& list = go->GetAllComponents();
        for (size_t i = 0; i < list.size(); ++i) {
            Component* c = list[i];
            if (!IsLiveHandler(c)) continue;
            if (T* h = dynamic_cast<T*>(c)) {
                fn(*h);
                any = true;
            }
        }
        return any;
    }

private:
    static bool IsLiveHandler(const Component* c) {
        if (!c || c->IsDestroyed()) return false;
        auto* b = dynamic_cast<const Behaviour*>(c);
        return !b || b->isActiveAndEnabled();
    }
};

}  // namespace engine
