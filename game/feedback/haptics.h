// Haptics: short rumble pulses on a connected gamepad for the blows of the game (a strike, a
// shot, a landing), listening to GameEvents. Nothing happens without a pad with motors, and
// nothing while "kVibroMuted" is 1 in the preferences (read at each pulse, so the settings
// switch takes effect at once).
#pragma once

namespace game {

class Haptics {
public:
    struct Pulse {
        float low;   // heavy motor, 0..1
        float high;  // light motor, 0..1
        int milliseconds;
    };
    static constexpr Pulse STRIKE{0.55f, 0.9f, 90};
    static constexpr Pulse SHOT{1.0f, 0.6f, 220};
    static constexpr Pulse LANDING{0.35f, 0.15f, 60};

    static void Start();
    static void Stop();
    static bool running();
    // Sends a pulse unless vibration is muted or there is no pad with rumble; true when sent.
    static bool Send(const Pulse& pulse);
};

}  // namespace game
