// The input phase: queued device events become this frame's touches, buttons and keys.
#include "engine/input/input.h"

#include "engine/input/gamepad.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input_replay.h"
#include "engine/input/sdl_input.h"

namespace engine {

namespace {

// Turns queued device events into the state the game polls during a frame. ReadInput joins the
// events held over from the last frame with the new queue, clears the one-frame flags, applies the
// events in order and then builds the touch list. An event that would change a finger, button or
// key a second time in one frame goes to the held list, and later events of the same one follow it
// there. The static Input functions work on a single InputSystem, which the first queued event
// registers with the engine.
constexpr float MAX_TAP_INTERVAL = 0.5f;     // seconds between one touch's end and the next's begin
constexpr float MAX_TAP_DISTANCE_SQ = 1600;  // 40 pixels, squared
// Starting capacities, not limits: the vectors still grow past them.
constexpr size_t RESERVED_FINGERS = 16;
constexpr size_t RESERVED_EVENTS = 256;
constexpr int KEY_COUNT = static_cast<int>(KeyCode::Count);

// In the order of the enum, one line per line of it.
constexpr std::array<std::string_view, KEY_COUNT> KEY_NAMES = {
    // clang-format off
    "None",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
    "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4", "Alpha5", "Alpha6", "Alpha7", "Alpha8",
    "Alpha9",
    "Space", "Return", "Escape", "Backspace", "Tab", "Delete",
    "UpArrow", "DownArrow", "LeftArrow", "RightArrow",
    "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "Minus", "Equals", "Comma", "Period", "Slash", "Backquote",
    "Mouse0", "Mouse1", "Mouse2",
    // clang-format on
};
// A forgotten name shifts the later ones up and leaves the last slot empty, which this catches at
// compile time.
static_assert(KEY_NAMES.back() == "Mouse2", "KEY_NAMES must list every KeyCode in order");

// A finger as tracked from frame to frame; EndFrame derives the public Touch from it.
struct Finger {
    int id = 0;
    Vector2 position;
    Vector2 reported;      // position reported last frame
    float lastChange = 0;  // unscaled time it last began or moved
    TouchPhase phase = TouchPhase::Began;
    int tapCount = 1;
    bool changedThisFrame = false;  // made its one transition this frame
};

// Ended or canceled: reported for this one frame, gone the next.
bool IsOver(const Finger& f) {
    return f.phase == TouchPhase::Ended || f.phase == TouchPhase::Canceled;
}

// Press state of one key or button: held now, and the one-frame edges.
struct Press {
    // Survives from frame to frame, while the three flags below are cleared by BeginFrame.
    bool held = false;
    bool down = false;
    bool up = false;
    bool changedThisFrame = false;
};

class InputSystem final : public Subsystem {
public:
    InputSystem() {
        queue.reserve(RESERVED_EVENTS);
        work.reserve(RESERVED_EVENTS);
        held.reserve(RESERVED_EVENTS);
        fingers.reserve(RESERVED_FINGERS);
        ignoredFingers.reserve(RESERVED_FINGERS);
        touches.reserve(RESERVED_FINGERS);
    }

    void ReadInput() override {
        InputReplay::FeedFrame();
        // Only the new queue is passed on: held events were already in the queue of an earlier
        // frame and would otherwise be handed over twice.
        InputRecorder::Capture(queue);

        // Held events go first, in their order, then this frame's.
        work.clear();
        work.insert(work.end(), held.begin(), held.end());
        work.insert(work.end(), queue.begin(), queue.end());
        queue.clear();
        // Must be empty before the events are applied: Apply refills it for the next frame and
        // checks it to decide whether an event has to wait.
        held.clear();

        BeginFrame();
        for (const InputEvent& e : work) Apply(e);
        EndFrame();
    }

    void Reset() override {
        ResetSdlInput();
        Gamepad::Reset();
        queue.clear();
        work.clear();
        held.clear();
        fingers.clear();
        ignoredFingers.clear();
        touches.clear();
        keys = {};
        mouse = {};
        mousePosition = {};
        scroll = {};
        // Negative means no touch has ended yet, so the next one cannot count as a repeated tap.
        lastTapEnd = -1;
        lastTapCount = 0;
        // Game code can change this public flag, so a reset restores the default.
        Input::multiTouchEnabled = true;
        InputReplay::Stop();
        InputRecorder::Stop();
    }

    std::vector<InputEvent> queue;
    std::vector<Touch> touches;
    std::array<Press, KEY_COUNT> keys{};
    std::array<Press, Input::MOUSE_BUTTONS> mouse{};
    Vector2 mousePosition;
    Vector2 scroll;

private:
    void BeginFrame() {
        // Fingers that ended were reported last frame. Removing them before any event is applied
        // frees their ids, so a held TouchDown with the same id can start a new touch now.
        std::erase_if(fingers, IsOver);
        for (Finger& f : fingers) {
            // The baseline for this frame's deltaPosition, taken before any move is applied.
            f.reported = f.position;
            f.changedThisFrame = false;
        }
        for (Press& p : keys) p.down = p.up = p.changedThisFrame = false;
        for (Press& p : mouse) p.down = p.up = p.changedThisFrame = false;
        scroll = Vector2::zero;
        // Read once, so all events of a frame share one time.
        now = Time::unscaledTime;
    }

    // Settles each finger's phase after all events are in and rebuilds the public list. This is
    // why several moves in a frame show up as one movement to the last position.
    void EndFrame() {
        touches.clear();
        for (Finger& f : fingers) {
            bool moved = f.position.x != f.reported.x || f.position.y != f.reported.y;
            // Began, Ended and Canceled stand in the frame they were set; otherwise the phase is
            // worked out afresh, so last frame's Began becomes Moved or Stationary here.
            if (!f.changedThisFrame) f.phase = moved ? TouchPhase::Moved : TouchPhase::Stationary;
            Touch t;
            t.fingerId = f.id;
            t.position = f.position;
            // A finger can go down and move in the same frame; it still reports zero, with
            // position already at the moved-to point. An ending finger does report its last
            // movement.
            t.deltaPosition =
                f.phase == TouchPhase::Began ? Vector2::zero : f.position - f.reported;
            // Computed before lastChange is updated below. A finger that began at 1.0 s and first
            // moves at 1.3 s reports 0.3, and counting restarts from 1.3; in the other order a
            // move would report 0.
            t.deltaTime = f.phase == TouchPhase::Began ? 0.0f : now - f.lastChange;
            if (moved) f.lastChange = now;
            t.phase = f.phase;
            t.tapCount = f.tapCount;
            // Canceled touches count as the previous tap too. If several fingers end in one frame,
            // the last in the list is remembered.
            if (IsOver(f)) {
                lastTapEnd = now;
                lastTapPosition = f.position;
                lastTapCount = f.tapCount;
            }
            // If the flag is turned off while several fingers are down, the others stay tracked
            // but only the oldest is reported.
            if (Input::multiTouchEnabled || touches.empty()) touches.push_back(t);
        }
    }

    // The pointer holds only until fingers is next added to or erased from.
    Finger* FindFinger(int id) {
        for (Finger& f : fingers)
            if (f.id == id) return &f;
        return nullptr;
    }

    // Whether an earlier event of the same finger, button or key waits for the next frame.
    bool IsHeldBack(const InputEvent& e) const {
        int c = Category(e);
        for (const InputEvent& h : held) {
            if (Category(h) != c) continue;
            if (c == 0 && h.fingerId == e.fingerId) return true;
            if (c == 1 && h.button == e.button) return true;
            if (c == 2 && h.key == e.key) return true;
        }
        return false;
    }

    // 0 touch, 1 mouse button, 2 key, 3 anything else.
    static int Category(const InputEvent& e) {
        switch (e.type) {
            case InputEvent::Type::TouchDown:
            case InputEvent::Type::TouchMove:
            case InputEvent::Type::TouchUp:
            case InputEvent::Type::TouchCancel:
                return 0;
            case InputEvent::Type::MouseDown:
            case InputEvent::Type::MouseUp:
                return 1;
            case InputEvent::Type::KeyDown:
            case InputEvent::Type::KeyUp:
                return 2;
            default:
                // Mouse moves and scrolls have no press state to protect, so they are never held
                // back.
                return 3;
        }
    }

    void HoldBack(const InputEvent& e) { held.push_back(e); }

    // Applies one event or puts it off to the next frame. Take a key's down, up, down within one
    // frame: the first down applies, the up is held, and the second down must queue behind it.
    // Applied at once it would be dropped as a repeat, and next frame's up would leave the key
    // released although it is pressed.
    void Apply(const InputEvent& e) {
        using T = InputEvent::Type;
        // Once one event of a finger, button or key is held back, the rest follow it.
        if (!held.empty() && Category(e) != 3 && IsHeldBack(e)) {
            HoldBack(e);
            return;
        }
        switch (e.type) {
            case T::TouchDown:
                return TouchDown(e);
            case T::TouchMove:
                return TouchMove(e);
            case T::TouchUp:
            case T::TouchCancel:
                return TouchUp(e);
            case T::MouseMove:
                mousePosition = e.position;
                return;
            case T::MouseDown:
            case T::MouseUp:
                // Taken before the range check, so a press of an untracked button still updates
                // the pointer position.
                mousePosition = e.position;
                if (e.button < 0 || e.button >= Input::MOUSE_BUTTONS) return;
                if (!Press1(mouse[e.button], e.type == T::MouseDown)) HoldBack(e);
                return;
            case T::KeyDown:
            case T::KeyUp: {
                int k = static_cast<int>(e.key);
                // Rejects None and codes outside the table before they are used as an index.
                if (k <= 0 || k >= KEY_COUNT) return;
                if (!Press1(keys[k], e.type == T::KeyDown)) HoldBack(e);
                return;
            }
            case T::Scroll:
                // Adds up, since several wheel events can arrive in one frame; BeginFrame zeroes
                // it.
                scroll += e.scroll;
                return;
        }
    }

    // One press or release; false when it must wait for the next frame.
    static bool Press1(Press& p, bool down) {
        if (p.held == down) return true;  // a repeat: nothing changes
        // Tested after the repeat check, so a repeat is dropped rather than queued for the next
        // frame.
        if (p.changedThisFrame) return false;
        p.held = down;
        p.down = down;
        p.up = !down;
        p.changedThisFrame = true;
        return true;
    }

    bool IsIgnored(int id) const {
        return std::find(ignoredFingers.begin(), ignoredFingers.end(), id) != ignoredFingers.end();
    }

    void TouchDown(const InputEvent& e) {
        // An ignored finger stays ignored until its up or cancel, even if the finger that blocked
        // it has since lifted.
        if (IsIgnored(e.fingerId)) return;
        if (Finger* f = FindFinger(e.fingerId)) {
            // The ended touch still has to be reported this frame under this id, so the new one
            // waits until BeginFrame has removed it.
            if (IsOver(*f)) {
                HoldBack(e);
            } else {
                f->position = e.position;
            }
            return;
        }
        if (!Input::multiTouchEnabled && !fingers.empty()) {
            // Remembered so that later events of this touch are ignored as well, whatever happens
            // to the other finger.
            ignoredFingers.push_back(e.fingerId);
            return;
        }
        Finger f;
        f.id = e.fingerId;
        // Equal at the start, so the finger counts as moved this frame only if a move follows.
        f.position = f.reported = e.position;
        f.phase = TouchPhase::Began;
        f.lastChange = now;
        // Keeps EndFrame from overwriting Began and makes an up in the same frame wait.
        f.changedThisFrame = true;
        // Example: a touch ends at 2.0 s at (100, 100) and the next begins at 2.4 s at (130, 120).
        // The gap is 0.4 s and the squared distance 900 + 400 = 1300, within 1600, so the count
        // goes up by one.
        bool quick = lastTapEnd >= 0 && now - lastTapEnd <= MAX_TAP_INTERVAL &&
                     (e.position - lastTapPosition).sqrMagnitude() <= MAX_TAP_DISTANCE_SQ;
        f.tapCount = quick ? lastTapCount + 1 : 1;
        fingers.push_back(f);
    }

    void TouchMove(const InputEvent& e) {
        Finger* f = FindFinger(e.fingerId);
        if (!f || IsOver(*f)) return;
        f->position = e.position;
    }

    void TouchUp(const InputEvent& e) {
        if (IsIgnored(e.fingerId)) {
            // The ignored touch is over; the id may start a normal touch next time.
            std::erase(ignoredFingers, e.fingerId);
            return;
        }
        Finger* f = FindFinger(e.fingerId);
        if (!f || IsOver(*f)) return;
        if (f->changedThisFrame) {  // it began this frame: end it in the next
            HoldBack(e);
            return;
        }
        // A lift may carry a new position, which becomes part of the final deltaPosition.
        f->position = e.position;
        f->phase = e.type == InputEvent::Type::TouchUp ? TouchPhase::Ended : TouchPhase::Canceled;
        f->changedThisFrame = true;
    }

    // A member rather than a local, so its capacity is reused from frame to frame.
    std::vector<InputEvent> work;
    std::vector<InputEvent> held;
    std::vector<Finger> fingers;
    std::vector<int> ignoredFingers;
    float now = 0;
    float lastTapEnd = -1;
    Vector2 lastTapPosition;
    int lastTapCount = 0;
};

// Built on first use and alive until the program exits, so the address given to the engine stays
// valid.
InputSystem& System() {
    static InputSystem system;
    return system;
}

bool registered = false;

}  // namespace

std::string_view KeyCodeName(KeyCode code) {
    int i = static_cast<int>(code);
    // Count and anything beyond it read as "None" instead of running past the table.
    return i >= 0 && i < KEY_COUNT ? KEY_NAMES[i] : KEY_NAMES[0];
}

KeyCode KeyCodeFromName(std::string_view name) {
    // Starts after None, because an unknown name returns None anyway. The match is case-sensitive.
    for (int i = 1; i < KEY_COUNT; ++i)
        if (KEY_NAMES[i] == name) return static_cast<KeyCode>(i);
    return KeyCode::None;
}

// Fields that do not belong to the event's kind keep their defaults here and in the builders
// below, so events made from the same arguments compare equal.
InputEvent InputEvent::Touch(Type type, int fingerId, Vector2 position) {
    InputEvent e;
    e.type = type;
    e.fingerId = fingerId;
    e.position = position;
    return e;
}

InputEvent InputEvent::Mouse(Type type, int button, Vector2 position) {
    InputEvent e;
    e.type = type;
    e.button = button;
    e.position = position;
    return e;
}

InputEvent InputEvent::Key(Type type, KeyCode key) {
    InputEvent e;
    e.type = type;
    e.key = key;
    return e;
}

InputEvent InputEvent::Wheel(Vector2 delta) {
    InputEvent e;
    e.type = Type::Scroll;
    e.scroll = delta;
    return e;
}

const std::vector<Touch>& Input::touches() {
    // The list is rebuilt in each input phase; copy what must outlast the frame.
    return System().touches;
}

Touch Input::GetTouch(int i) {
    const auto& t = System().touches;
    if (i < 0 || i >= static_cast<int>(t.size())) {
        Log::Error("Input", "GetTouch(" + std::to_string(i) + ") with " + std::to_string(t.size()) +
                                " touches");
        return {};
    }
    return t[i];
}

Vector3 Input::mousePosition() {
    const Vector2& p = System().mousePosition;
    return {p.x, p.y, 0.0f};
}

bool Input::GetMouseButtonDown(int button) {
    // The range check comes first, so an unknown button reads as not pressed and never indexes the
    // array.
    return button >= 0 && button < MOUSE_BUTTONS && System().mouse[button].down;
}
bool Input::GetMouseButton(int button) {
    return button >= 0 && button < MOUSE_BUTTONS && System().mouse[button].held;
}
bool Input::GetMouseButtonUp(int button) {
    return button >= 0 && button < MOUSE_BUTTONS && System().mouse[button].up;
}

namespace {
int MouseButtonOf(KeyCode key) {
    // Relies on Mouse0, Mouse1 and Mouse2 being consecutive in the enum: Mouse2 gives 2, while F12
    // comes out negative and returns -1.
    int k = static_cast<int>(key) - static_cast<int>(KeyCode::Mouse0);
    return k >= 0 && k < Input::MOUSE_BUTTONS ? k : -1;
}
const Press* PressOf(KeyCode key) {
    // Mouse codes read the button array, where MouseDown and MouseUp events are recorded, so
    // GetKey(KeyCode::Mouse0) agrees with GetMouseButton(0).
    if (int b = MouseButtonOf(key); b >= 0) return &System().mouse[b];
    int k = static_cast<int>(key);
    // Null for None and out-of-range codes, which the three callers below turn into false.
    return k > 0 && k < KEY_COUNT ? &System().keys[k] : nullptr;
}
}  // namespace

bool Input::GetKeyDown(KeyCode key) {
    const Press* p = PressOf(key);
    return p && p->down;
}
bool Input::GetKey(KeyCode key) {
    const Press* p = PressOf(key);
    return p && p->held;
}
bool Input::GetKeyUp(KeyCode key) {
    const Press* p = PressOf(key);
    return p && p->up;
}

bool Input::anyKey() {
    const InputSystem& s = System();
    for (const Press& p : s.keys)
        if (p.held) return true;
    for (const Press& p : s.mouse)
        if (p.held) return true;
    return false;
}

bool Input::anyKeyDown() {
    const InputSystem& s = System();
    // Keys and mouse buttons live in separate arrays, so both are searched.
    for (const Press& p : s.keys)
        if (p.down) return true;
    for (const Press& p : s.mouse)
        if (p.down) return true;
    return false;
}

Vector2 Input::mouseScrollDelta() {
    return System().scroll;
}

void Input::QueueEvent(const InputEvent& event) {
    // Registration comes with the first event, so a caller needs no setup step of its own.
    EnsureRegistered();
    System().queue.push_back(event);
}

void Input::EnsureRegistered() {
    if (registered) return;
    // Nothing here clears the flag again, not even Reset, so the subsystem is added once per
    // process.
    registered = true;
    Engine::AddSubsystem(&System(), SUBSYSTEM_PRIORITY);
}

}  // namespace engine
