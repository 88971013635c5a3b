// Haptics: the three pulses and the vibration switch.
#include "game/feedback/haptics.h"

#include "engine/core/engine.h"
#include "engine/input/gamepad.h"
#include "engine/prefs/player_prefs.h"
#include "game/feedback/game_events.h"

namespace game {

namespace {

// Turns three game events into rumble pulses. Start adds one listener per event and keeps the ids
// in a single shared state, Stop uses those ids to unsubscribe, and each listener ends in Send,
// which asks the mute preference first.
constexpr const char* VIBRO_MUTED_KEY = "kVibroMuted";

struct State final : engine::Subsystem {
    bool active = false;
    bool registered = false;
    engine::ListenerId strike, shot, landed;
    void Reset() override { Haptics::Stop(); }
};

State& S() {
    static State s;
    return s;
}

}  // namespace

void Haptics::Start() {
    State& s = S();
    // A second Start would overwrite the stored ids, and Stop could then no longer remove the
    // first listeners.
    if (s.active) return;
    s.strike = GameEvents::Struck.AddListener([](const engine::Vector3&) { Send(STRIKE); });
    s.shot = GameEvents::Shot.AddListener([](const engine::Vector3&) { Send(SHOT); });
    s.landed = GameEvents::Landed.AddListener([](const engine::Vector3&) { Send(LANDING); });
    s.active = true;
    // Stop leaves this flag set, so a later Start subscribes again without adding the subsystem
    // twice.
    if (!s.registered) {
        engine::Engine::AddSubsystem(&s, 0);  // only for its reset
        s.registered = true;
    }
}

void Haptics::Stop() {
    State& s = S();
    if (!s.active) return;
    GameEvents::Struck.RemoveListener(s.strike);
    GameEvents::Shot.RemoveListener(s.shot);
    GameEvents::Landed.RemoveListener(s.landed);
    s.active = false;
}

bool Haptics::running() {
    return S().active;
}

bool Haptics::Send(const Pulse& pulse) {
    if (engine::PlayerPrefs::GetInt(VIBRO_MUTED_KEY, 0) == 1) return false;
    return engine::Gamepad::Rumble(pulse.low, pulse.high, pulse.milliseconds);
}

}  // namespace game
