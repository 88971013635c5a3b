// The first connected game controller: its left stick for steering, and rumble. A window run
// opens controllers as SDL reports them (HandleSdlEvent passes the device events here); headless
// runs and tests may plug in a virtual pad that records what it is asked to rumble.
#pragma once

#include <vector>

#include "engine/core/vector2.h"

namespace engine {

class Gamepad {
public:
    struct RumbleRequest {
        float low = 0;   // the low-frequency (heavy) motor, 0..1
        float high = 0;  // the high-frequency (light) motor, 0..1
        int milliseconds = 0;
    };

    // Stick deflections under this are read as zero (worn sticks rest a little off centre).
    static constexpr float DEAD_ZONE = 0.22f;

    static bool connected();
    static bool hasRumble();
    // The left stick, y up, each axis -1..1, zero inside the dead zone and rescaled past it.
    static Vector2 leftStick();
    // Starts a pulse on the pad's motors. False (and nothing recorded) without a pad with rumble.
    static bool Rumble(float low, float high, int milliseconds);
    // Every pulse started since the last reset, oldest first.
    static const std::vector<RumbleRequest>& rumbleLog();

    // A virtual pad in place of a real one (tests, replays): connected, with or without motors,
    // its stick at `stick` (raw, before the dead zone).
    static void SetVirtual(bool withRumble, Vector2 stick);
    static void SetVirtualStick(Vector2 stick);
    // Unplugs the virtual pad and forgets the log.
    static void Reset();

    // Starts SDL's controller support (a window run; SDL then reports pads already plugged in).
    // False, logged, when it cannot.
    static bool OpenDevices();

    // SDL's controller device events (SDL_CONTROLLERDEVICEADDED/REMOVED), from HandleSdlEvent.
    static void HandleDeviceEvent(const void* sdlEvent);
};

}  // namespace engine
