// SDL's finger, mouse, wheel and keyboard events as input events.
#include "engine/input/sdl_input.h"

#include <SDL.h>

#include "engine/core/screen.h"
#include "engine/input/gamepad.h"
#include "engine/input/input.h"

namespace engine {

namespace {

// Translates SDL window events into the engine's own input events and queues them. HandleSdlEvent
// picks out the event kind, maps its key, button or finger to engine values, converts positions to
// screen pixels and hands the result to Input::QueueEvent; controller connections go to Gamepad
// instead. The one state kept between events is the shared finger map, which must see a finger's
// down event before its moves and its up event mean anything.
constexpr int64_t FREE = -1;

FingerIdMap& Fingers() {
    static FingerIdMap map;
    return map;
}

// The three range checks add an offset to the first code of a run, so KeyCode must keep its
// letters, digits and F keys consecutive and in SDL's order. For example, SDLK_c is SDLK_a + 2 and
// becomes KeyCode::A + 2.
KeyCode KeyFromSdl(SDL_Keycode sym) {
    if (sym >= SDLK_a && sym <= SDLK_z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (sym - SDLK_a));
    if (sym >= SDLK_0 && sym <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (sym - SDLK_0));
    if (sym >= SDLK_F1 && sym <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (sym - SDLK_F1));
    switch (sym) {
        case SDLK_SPACE:
            return KeyCode::Space;
        // Main and keypad Enter share one code, so the game cannot tell them apart.
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Return;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:  // a phone's back button
            return KeyCode::Escape;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_DELETE:
            return KeyCode::Delete;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        case SDLK_LALT:
            return KeyCode::LeftAlt;
        case SDLK_RALT:
            return KeyCode::RightAlt;
        case SDLK_MINUS:
            return KeyCode::Minus;
        case SDLK_EQUALS:
            return KeyCode::Equals;
        case SDLK_COMMA:
            return KeyCode::Comma;
        case SDLK_PERIOD:
            return KeyCode::Period;
        case SDLK_SLASH:
            return KeyCode::Slash;
        case SDLK_BACKQUOTE:
            return KeyCode::Backquote;
        default:
            return KeyCode::None;
    }
}

// SDL numbers the middle button before the right one, so the value cannot simply be reduced by
// one. Extra side buttons give -1, and the caller drops them.
int ButtonFromSdl(uint8_t button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

// The window's size in its own units; the screen's when there is no such window (tests).
void WindowSize(uint32_t windowId, int& w, int& h) {
    w = Screen::width;
    h = Screen::height;
    if (SDL_Window* window = SDL_GetWindowFromID(windowId)) SDL_GetWindowSize(window, &w, &h);
}

Vector2 MousePoint(uint32_t windowId, int x, int y) {
    int w, h;
    WindowSize(windowId, w, h);
    return WindowToScreen(static_cast<float>(x), static_cast<float>(y), w, h);
}

}  // namespace

Vector2 WindowToScreen(float x, float y, int windowWidth, int windowHeight) {
    // Window units can differ from pixels, as on high-density displays, hence the scale. A zero
    // size gives a scale of 1 and avoids dividing by zero.
    float sx = windowWidth > 0 ? static_cast<float>(Screen::width) / windowWidth : 1.0f;
    float sy = windowHeight > 0 ? static_cast<float>(Screen::height) / windowHeight : 1.0f;
    // With a 1920 x 1080 screen and a 960 x 540 window, both scales are 2, so the point (240, 135)
    // becomes (480, 1080 - 270) = (480, 810).
    return {x * sx, static_cast<float>(Screen::height) - y * sy};
}

void ResetSdlInput() {
    Fingers().Clear();
}

int FingerIdMap::Acquire(int64_t deviceId) {
    // A finger already in the map keeps its id, so a repeated down event does not take a second
    // slot.
    if (int id = Find(deviceId); id >= 0) return id;
    for (size_t i = 0; i < ids_.size(); ++i) {
        if (ids_[i] == FREE) {
            ids_[i] = deviceId;
            return static_cast<int>(i);
        }
    }
    // Reached only when no slot is free, so the new id equals the old length of the list.
    ids_.push_back(deviceId);
    return static_cast<int>(ids_.size() - 1);
}

int FingerIdMap::Find(int64_t deviceId) const {
    for (size_t i = 0; i < ids_.size(); ++i)
        if (ids_[i] == deviceId) return static_cast<int>(i);
    return -1;
}

// Slots in the middle are marked free rather than erased, because erasing would shift the ids of
// fingers still down. Releasing 9 from [7, 9, 4] leaves [7, free, 4]; releasing 4 next trims both
// free slots at the end, leaving [7].
void FingerIdMap::Release(int64_t deviceId) {
    int id = Find(deviceId);
    if (id >= 0) ids_[id] = FREE;
    while (!ids_.empty() && ids_.back() == FREE) ids_.pop_back();
}

void HandleSdlEvent(const void* sdlEvent) {
    using T = InputEvent::Type;
    const SDL_Event& ev = *static_cast<const SDL_Event*>(sdlEvent);
    switch (ev.type) {
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
            Gamepad::HandleDeviceEvent(sdlEvent);
            return;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const SDL_TouchFingerEvent& f = ev.tfinger;
            // Normalised over the whole screen: scale by its pixels, then flip y.
            Vector2 p = WindowToScreen(f.x, f.y, 1, 1);
            // Only a down event may create an id; moves and ups just look one up.
            int id = ev.type == SDL_FINGERDOWN ? Fingers().Acquire(f.fingerId)
                                               : Fingers().Find(f.fingerId);
            if (id < 0) return;  // a finger that went down before we listened
            T type = ev.type == SDL_FINGERDOWN ? T::TouchDown
                     : ev.type == SDL_FINGERUP ? T::TouchUp
                                               : T::TouchMove;
            // Released after the lookup above, so the up event still carries the finger's id,
            // while the next finger down can reuse it.
            if (ev.type == SDL_FINGERUP) Fingers().Release(f.fingerId);
            Input::QueueEvent(InputEvent::Touch(type, id, p));
            return;
        }
        case SDL_MOUSEMOTION:
            // SDL also reports touches as mouse events; those are not the mouse.
            if (ev.motion.which == SDL_TOUCH_MOUSEID) return;
            Input::QueueEvent(InputEvent::Mouse(
                T::MouseMove, 0, MousePoint(ev.motion.windowID, ev.motion.x, ev.motion.y)));
            return;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (ev.button.which == SDL_TOUCH_MOUSEID) return;
            int button = ButtonFromSdl(ev.button.button);
            if (button < 0) return;
            T type = ev.type == SDL_MOUSEBUTTONDOWN ? T::MouseDown : T::MouseUp;
            Input::QueueEvent(InputEvent::Mouse(
                type, button, MousePoint(ev.button.windowID, ev.button.x, ev.button.y)));
            return;
        }
        case SDL_MOUSEWHEEL: {
            if (ev.wheel.which == SDL_TOUCH_MOUSEID) return;
            // SDL reports reversed values when the system uses flipped scrolling; negating them
            // gives the same sign for both settings.
            float sign = ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            Input::QueueEvent(InputEvent::Wheel(
                {sign * static_cast<float>(ev.wheel.x), sign * static_cast<float>(ev.wheel.y)}));
            return;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Holding a key makes the system send further down events, which would otherwise look
            // like new presses.
            if (ev.key.repeat) return;
            KeyCode key = KeyFromSdl(ev.key.keysym.sym);
            // Keys without an engine code are dropped here and never reach the queue.
            if (key == KeyCode::None) return;
            Input::QueueEvent(InputEvent::Key(ev.type == SDL_KEYDOWN ? T::KeyDown : T::KeyUp, key));
            return;
        }
        default:
            return;
    }
}

}  // namespace engine
