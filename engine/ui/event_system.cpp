// Pointer event dispatch: hit tests over the canvases, enter/exit, press, drag and release.
#include "engine/ui/event_system.h"

#include "engine/core/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/internal/canvas_walk_internal.h"
#include "engine/ui/internal/ui_system_internal.h"

namespace engine {

namespace {

// Turns pointer samples into handler calls on UI objects. ReadInput has the pointer source fill a
// sample list, and Process matches each sample by id to the state kept for that pointer, finds the
// topmost object under it, sends enter and exit, then presses, drags or releases according to how
// the pressed flag changed. Pointers with no sample this time are released and dropped. Canvas
// lists, pointers and the source all live in UiSystem::State().
constexpr float DOUBLE_CLICK_TIME = 0.3f;

// The last graphic in draw order under the point that may take a press.
struct HitVisitor {
    Vector2 point;
    GameObject* hit = nullptr;
    void Graphic(class Graphic& g, const CanvasWalkState& s) {
        // A graphic under a group that does not block raycasts is passed over, so what lies
        // beneath it can take the hit.
        if (!g.raycastTarget || !s.blocksRaycasts) return;
        if (s.clipped && !s.clip.Contains(point)) return;
        if (g.Raycast(point)) hit = g.gameObject();
    }
};

// An object counts as its own ancestor, so moving between a parent and its child leaves the parent
// entered.
bool IsSelfOrAncestor(const GameObject* ancestor, const GameObject* go) {
    for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
        if (t->gameObject() == ancestor) return true;
    return false;
}

// Null when either object is null or they share no ancestor; EnterExit then runs each chain up to
// its root.
GameObject* CommonRoot(GameObject* a, GameObject* b) {
    for (Transform* t = a ? a->transform() : nullptr; t; t = t->parent())
        if (IsSelfOrAncestor(t->gameObject(), b)) return t->gameObject();
    return nullptr;
}

// Only the part of the hierarchy that differs is told. Going from A/B/C to A/D, the common root is
// A: C and then B get exit, D gets enter, and A hears nothing.
void EnterExit(PointerEventData& d, GameObject* target) {
    GameObject* old = d.pointerEnter.Get();
    if (old == target) return;
    GameObject* common = CommonRoot(old, target);
    for (Transform* t = old ? old->transform() : nullptr; t && t->gameObject() != common;
         t = t->parent())
        EventSystem::Execute<IPointerExitHandler>(
            t->gameObject(), [&](IPointerExitHandler& h) { h.OnPointerExit(d); });
    // Changed between the two loops, so exit handlers still see the old object in the event data
    // and enter handlers the new one.
    d.pointerEnter = target;
    for (Transform* t = target ? target->transform() : nullptr; t && t->gameObject() != common;
         t = t->parent())
        EventSystem::Execute<IPointerEnterHandler>(
            t->gameObject(), [&](IPointerEnterHandler& h) { h.OnPointerEnter(d); });
}

void Press(PointerEventData& d, GameObject* hit) {
    d.pressed = true;
    d.eligibleForClick = true;
    d.delta = Vector2::zero;
    d.dragging = false;
    d.pressPosition = d.position;
    d.rawPointerPress = hit;
    GameObject* down = EventSystem::GetEventHandler<IPointerDownHandler>(hit);
    // Without a down handler the click handler becomes the press target, so an object that only
    // handles clicks can still be clicked.
    GameObject* press = down ? down : EventSystem::GetEventHandler<IPointerClickHandler>(hit);
    float now = Time::unscaledTime;
    // Time is measured from press to press. Presses on one object at 1.0 and 1.2 seconds count 1
    // and 2; another at 1.6 comes 0.4 later and starts again at 1.
    if (press && press == d.lastPress.Get() && now - d.clickTime < DOUBLE_CLICK_TIME)
        ++d.clickCount;
    else
        d.clickCount = 1;
    d.clickTime = now;
    d.pointerPress = press;
    // Stored before any handler runs, so OnPointerDown sees the complete press state.
    d.pointerDrag = EventSystem::GetEventHandler<IDragHandler>(hit);
    if (down)
        EventSystem::Execute<IPointerDownHandler>(
            down, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
    if (GameObject* drag = d.pointerDrag.Get())
        EventSystem::Execute<IInitializePotentialDragHandler>(
            drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
}

void Drag(PointerEventData& d) {
    GameObject* drag = d.pointerDrag.Get();
    if (!drag) return;
    bool began = false;
    float threshold = EventSystem::pixelDragThreshold;
    // Squared lengths avoid a root. With a threshold of 10, a move of (6, 8) gives 36 + 64 = 100
    // and just starts the drag.
    if (!d.dragging && (d.position - d.pressPosition).sqrMagnitude() >= threshold * threshold) {
        EventSystem::Execute<IBeginDragHandler>(drag,
                                                [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
        // Set after the call, so OnBeginDrag still sees dragging as false.
        d.dragging = true;
        began = true;
    }
    if (!d.dragging) return;
    // Another object taking the drag takes the press away: no click will follow.
    GameObject* press = d.pointerPress.Get();
    if (press && press != drag) {
        EventSystem::Execute<IPointerUpHandler>(press,
                                                [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
        d.eligibleForClick = false;
        d.pointerPress = nullptr;
        d.rawPointerPress = nullptr;
    }
    // The sample that starts the drag also sends OnDrag, even without movement; later ones need a
    // non-zero delta.
    if (began || d.delta.sqrMagnitude() > 0)
        EventSystem::Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(d); });
}

void Release(PointerEventData& d, GameObject* hit) {
    GameObject* press = d.pointerPress.Get();
    if (press)
        EventSystem::Execute<IPointerUpHandler>(press,
                                                [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    // Looked up from what is under the pointer now. Letting go away from the pressed object finds
    // another handler or none, and no click is sent.
    GameObject* clickHandler = EventSystem::GetEventHandler<IPointerClickHandler>(hit);
    if (press && press == clickHandler && d.eligibleForClick)
        EventSystem::Execute<IPointerClickHandler>(
            press, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
    if (GameObject* drag = d.pointerDrag.Get(); drag && d.dragging)
        EventSystem::Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(d); });
    d.pressed = false;
    d.eligibleForClick = false;
    d.dragging = false;
    // Null if a drag took the press away, so the next press begins a new click count.
    d.lastPress = press;
    d.pointerPress = nullptr;
    d.rawPointerPress = nullptr;
    d.pointerDrag = nullptr;
}

}  // namespace

// Reset drops the source, so it has to be set again afterwards.
void EventSystem::SetPointerSource(PointerSource source) {
    UiSystem::EnsureRegistered();
    UiSystem::State().source = std::move(source);
}

GameObject* EventSystem::RaycastTop(const Vector2& point) {
    const auto& canvases = Canvas::RootCanvasesInOrder();
    GameObject* top = nullptr;
    // Every canvas is walked (that is also its layout pass); the highest one with a hit wins.
    for (Canvas* c : canvases) {
        HitVisitor v{point};
        WalkCanvas(*c, v);
        if (v.hit) top = v.hit;
    }
    return top;
}

// Answers from the hits stored by the last Process call and does no raycast of its own.
bool EventSystem::IsPointerOverGameObject() {
    for (const auto& p : UiSystem::State().pointers)
        if (p.data.pointerCurrentRaycast) return true;
    return false;
}

// The result points into the stored pointer list, so don't keep it across a Process call, which
// may add or erase entries.
const PointerEventData* EventSystem::GetPointer(int pointerId) {
    for (const auto& p : UiSystem::State().pointers)
        if (p.data.pointerId == pointerId) return &p.data;
    return nullptr;
}

void EventSystem::Process() {
    auto& s = UiSystem::State();
    s.samples.clear();
    // With no source the list stays empty, and Process treats every known pointer as gone.
    if (s.source) s.source(s.samples);
    Process(s.samples);
}

void EventSystem::Process(const std::vector<PointerSample>& samples) {
    auto& pointers = UiSystem::State().pointers;
    for (auto& p : pointers) p.seen = false;
    for (const PointerSample& sample : samples) {
        // The list's size stands for not found.
        size_t index = pointers.size();
        for (size_t i = 0; i < pointers.size(); ++i)
            if (pointers[i].data.pointerId == sample.id) index = i;
        if (index == pointers.size()) {
            UiSystem::PointerState fresh;
            fresh.data.pointerId = sample.id;
            // Starting at the sample's own position makes the first delta zero instead of a jump
            // from the origin.
            fresh.data.position = sample.screenPosition;
            pointers.push_back(fresh);
        }
        // Handlers never add pointers, so this reference stays valid for the sample.
        UiSystem::PointerState& p = pointers[index];
        p.seen = true;
        PointerEventData& d = p.data;
        // Must precede the position update: moving from (100, 50) to (104, 47) gives (4, -3).
        d.delta = sample.screenPosition - d.position;
        d.position = sample.screenPosition;
        GameObject* hit = RaycastTop(d.position);
        d.pointerCurrentRaycast = hit;
        // Read before the handlers run, since Press and Release change the flag.
        bool wasPressed = d.pressed;
        // Comes before the press, so an object gets its enter before its pointer down.
        EnterExit(d, hit);
        if (sample.pressed && !wasPressed)
            Press(d, hit);
        else if (sample.pressed)
            Drag(d);
        else if (wasPressed)
            Release(d, hit);
    }
    // Pointers that have gone: release what they held, leave what they were over.
    for (size_t i = 0; i < pointers.size();) {
        PointerEventData& d = pointers[i].data;
        if (pointers[i].seen) {
            // Advances only for a kept pointer; an erase moves the next one into this index.
            ++i;
            continue;
        }
        // Uses the last known position, so a touch that simply disappears over its button still
        // clicks it.
        if (d.pressed) Release(d, RaycastTop(d.position));
        // A null target has no common root with anything, so the whole entered chain gets exit.
        EnterExit(d, nullptr);
        pointers.erase(pointers.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

UiSystem::Data& UiSystem::State() {
    static Data data;
    return data;
}

void UiSystem::EnsureRegistered() {
    static UiSystem system;
    Engine::AddSubsystem(&system, EventSystem::kDispatchPriority);
}

void UiSystem::ReadInput() {
    EventSystem::Process();
}

// Forgets the canvases without calling their OnDisable. The canvas counter is not rewound, so
// canvases enabled later still get higher numbers.
void UiSystem::Reset() {
    Data& s = State();
    s.canvases.clear();
    s.sortedRoots.clear();
    s.rootsCollected = false;
    s.source = nullptr;
    s.samples.clear();
    s.pointers.clear();
    EventSystem::pixelDragThreshold = 10;
}

}  // namespace engine
