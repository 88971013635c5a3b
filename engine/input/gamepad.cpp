// The game controller: SDL's first controller, or a virtual one.
#include "engine/input/gamepad.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/input/input.h"

namespace engine {

namespace {

// Keeps one controller for the whole process and answers stick and rumble queries from it; while
// the virtual pad is set it wins over a real one. OpenDevices starts SDL's support and opens a
// pad, and device events then replace the handle as pads come and go. Both kinds of pad write
// started pulses to the same log. Reset drops the virtual pad and the log but leaves the SDL
// handle open.
struct State {
    SDL_GameController* pad = nullptr;
    bool sdlStarted = false;
    bool virtualPad = false;
    bool virtualRumble = false;
    Vector2 virtualStick;
    std::vector<Gamepad::RumbleRequest> log;
};

State& S() {
    static State s;
    return s;
}

float Axis(SDL_GameController* pad, SDL_GameControllerAxis axis) {
    // SDL reports -32768..32767, so full negative deflection divides to just below -1 and needs
    // the clamp.
    return std::clamp(SDL_GameControllerGetAxis(pad, axis) / 32767.0f, -1.0f, 1.0f);
}

void OpenFirst() {
    State& s = S();
    // An open pad is kept, so plugging in a second controller changes nothing.
    if (s.pad) return;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        s.pad = SDL_GameControllerOpen(i);
        // A controller that fails to open is passed over and the next index is tried.
        if (s.pad) {
            Log::Info("Input", std::string("game controller: ") + SDL_GameControllerName(s.pad));
            return;
        }
    }
}

}  // namespace

bool Gamepad::connected() {
    const State& s = S();
    return s.virtualPad || s.pad != nullptr;
}

bool Gamepad::hasRumble() {
    const State& s = S();
    if (s.virtualPad) return s.virtualRumble;
#if SDL_VERSION_ATLEAST(2, 0, 18)
    // SDL can report rumble support only from 2.0.18 on; with an older one any open pad counts,
    // and the result of the rumble call in Rumble decides.
    return s.pad && SDL_GameControllerHasRumble(s.pad);
#else
    return s.pad != nullptr;
#endif
}

Vector2 Gamepad::leftStick() {
    const State& s = S();
    // Stays zero without a pad. SDL's y axis grows downwards, so the real pad's y is negated to
    // point up.
    Vector2 raw;
    if (s.virtualPad)
        raw = s.virtualStick;
    else if (s.pad)
        raw = {Axis(s.pad, SDL_CONTROLLER_AXIS_LEFTX), -Axis(s.pad, SDL_CONTROLLER_AXIS_LEFTY)};
    const float length = raw.magnitude();
    if (length <= DEAD_ZONE) return Vector2::zero;
    // Starts from 0 at the edge of the dead zone instead of jumping to 0.22: a length of 0.61
    // gives 0.39 / 0.78 = 0.5. The cap matters on diagonals, where the raw length can exceed 1.
    const float scaled = std::min(1.0f, (length - DEAD_ZONE) / (1.0f - DEAD_ZONE));
    return raw * (scaled / length);
}

bool Gamepad::Rumble(float low, float high, int milliseconds) {
    // For a real pad, passing hasRumble also means s.pad is not null, which the SDL call below
    // relies on.
    if (!hasRumble() || milliseconds <= 0) return false;
    State& s = S();
    low = std::clamp(low, 0.0f, 1.0f);
    high = std::clamp(high, 0.0f, 1.0f);
    if (!s.virtualPad &&
        SDL_GameControllerRumble(s.pad, static_cast<Uint16>(low * 65535),
                                 static_cast<Uint16>(high * 65535), milliseconds) != 0)
        return false;
    // Reached only once SDL has accepted the pulse or the pad is virtual; the strengths are logged
    // as clamped.
    s.log.push_back({low, high, milliseconds});
    return true;
}

const std::vector<Gamepad::RumbleRequest>& Gamepad::rumbleLog() {
    return S().log;
}

void Gamepad::SetVirtual(bool withRumble, Vector2 stick) {
    Input::EnsureRegistered();  // so an engine reset unplugs it
    State& s = S();
    s.virtualPad = true;
    s.virtualRumble = withRumble;
    s.virtualStick = stick;
}

void Gamepad::SetVirtualStick(Vector2 stick) {
    S().virtualStick = stick;
}

void Gamepad::Reset() {
    State& s = S();
    s.virtualPad = false;
    s.virtualRumble = false;
    s.virtualStick = Vector2::zero;
    s.log.clear();
}

bool Gamepad::OpenDevices() {
    State& s = S();
    if (s.sdlStarted) return true;
    // On failure sdlStarted stays false, so a later call tries again.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::Warning("Input", std::string("no game controller support: ") + SDL_GetError());
        return false;
    }
    s.sdlStarted = true;
    OpenFirst();
    return true;
}

void Gamepad::HandleDeviceEvent(const void* sdlEvent) {
    const auto* e = static_cast<const SDL_Event*>(sdlEvent);
    State& s = S();
    if (e->type == SDL_CONTROLLERDEVICEADDED) {
        OpenFirst();
    } else if (e->type == SDL_CONTROLLERDEVICEREMOVED) {
        // A removal event carries the joystick instance id, not a device index, so it is matched
        // against the open pad's id; other pads' removals are ignored.
        if (s.pad &&
            SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(s.pad)) == e->cdevice.which) {
            SDL_GameControllerClose(s.pad);
            s.pad = nullptr;
            OpenFirst();  // another one may still be plugged in
        }
    }
}

}  // namespace engine
