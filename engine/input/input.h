// Touches, mouse and keys as the game reads them each frame, and the device side that feeds them:
// window events or a replayed timeline are queued as InputEvents, and the input phase of the frame
// turns what was queued since the last frame into this frame's state.
//
// Frame rules (the input phase runs before time advances, see engine.h):
// - A finger that went down since the last frame reports Began with a zero deltaPosition; one
//   still down reports Moved (deltaPosition = movement since the last frame) or Stationary; one
//   that went up reports Ended (or Canceled) for one frame and is gone the frame after.
// - Each finger makes at most one transition per frame. Events that would make a second one are
//   held, in order, for the next frame: a finger that goes down and up within one frame reports
//   Began this frame and Ended the next; a finger id that ends and goes down again within one frame
//   reports Ended, then Began the next frame. Moves within a frame coalesce to the last position.
// - Mouse buttons and keys follow the same rule: Down and Up are true for exactly one frame each, a
//   press and release within one frame give Down this frame and Up the next.
// - Moves and ups of a finger that is not down are ignored; a second down of a finger that is down
//   counts as a move. Key repeats are not events (the SDL side drops them).
// - With multiTouchEnabled false, a finger that goes down while another is tracked is ignored for
//   its whole touch, and only the first tracked finger is reported.
// - tapCount: a touch that begins within 0.5 s (unscaled) of the previous touch's end and within
//   40 pixels of where it ended counts one more than that touch; otherwise 1.
// - deltaTime: unscaled seconds since the touch last began or moved (0 in the frame it began).
// The engine never turns the mouse into touches. Everything here is for the main thread only.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/vector2.h"
#include "engine/core/vector3.h"

namespace engine {

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

// One finger on the screen this frame. Positions in pixels, origin at the bottom-left.
struct Touch {
    int fingerId = 0;  // small and stable for the whole touch; reused once the finger is gone
    Vector2 position;
    Vector2 deltaPosition;  // movement since the last frame (zero when it began)
    float deltaTime = 0;    // see the header comment
    TouchPhase phase = TouchPhase::Began;
    int tapCount = 1;
};

enum class KeyCode : uint16_t {
    None = 0,
    // clang-format off
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Space, Return, Escape, Backspace, Tab, Delete,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Minus, Equals, Comma, Period, Slash, Backquote,
    Mouse0, Mouse1, Mouse2,
    // clang-format on
    Count  // not a key: the number of codes
};

// The code's name as written above ("Space", "Alpha3", "F12"); "None" for out-of-range values.
std::string_view KeyCodeName(KeyCode code);
// The code with that exact name, or KeyCode::None when there is none.
KeyCode KeyCodeFromName(std::string_view name);

// One device happening, as the window (or a replayed timeline) reports it. Positions in screen
// pixels, origin at the bottom-left.
struct InputEvent {
    enum class Type : uint8_t {
        TouchDown,
        TouchMove,
        TouchUp,
        TouchCancel,
        MouseMove,
        MouseDown,
        MouseUp,
        KeyDown,
        KeyUp,
        Scroll,
    };
    Type type = Type::TouchDown;
    int fingerId = 0;  // touches
    int button = 0;    // mouse: 0 left, 1 right, 2 middle
    KeyCode key = KeyCode::None;
    Vector2 position;  // touches and mouse events
    Vector2 scroll;    // scroll: wheel steps, +y away from the user

    static InputEvent Touch(Type type, int fingerId, Vector2 position);
    static InputEvent Mouse(Type type, int button, Vector2 position);
    static InputEvent Key(Type type, KeyCode key);
    static InputEvent Wheel(Vector2 delta);

    bool operator==(const InputEvent&) const = default;
};

class Input {
public:
    // Mouse buttons tracked (left, right, middle).
    static constexpr int MOUSE_BUTTONS = 3;
    // Priority of the input subsystem's phase: ahead of anything that reads input in that phase.
    static constexpr int SUBSYSTEM_PRIORITY = -1000;

    static int touchCount() { return static_cast<int>(touches().size()); }
    // This frame's touches in the order their fingers went down.
    static const std::vector<Touch>& touches();
    // The i-th touch of this frame; a default touch (and an error logged) when out of range.
    static Touch GetTouch(int i);
    // When false only the first finger is reported (see the header comment).
    static inline bool multiTouchEnabled = true;

    // Pixels, origin at the bottom-left, z = 0.
    static Vector3 mousePosition();
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    static bool GetKeyDown(KeyCode key);
    static bool GetKey(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    // A key or mouse button is held / went down this frame.
    static bool anyKey();
    static bool anyKeyDown();
    // Wheel steps this frame (zero without scrolling).
    static Vector2 mouseScrollDelta();

    // Queues a device event for the next input phase (registers the input subsystem on first use).
    static void QueueEvent(const InputEvent& event);

    // Registers the input subsystem if it is not yet (QueueEvent and the replay do this).
    static void EnsureRegistered();
};

}  // namespace engine
