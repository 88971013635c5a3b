// GameSound: listening, spatialising, thinning, footsteps.
#include "game/feedback/game_sound.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/camera.h"
#include "game/feedback/game_events.h"
#include "game/player/character.h"

namespace game {

namespace {

// Turns game events into sounds through one static Service. Start subscribes it to the events and
// registers it with the engine once. After that the event listeners and the footstep code in
// Render both go through GameSound::Play, which checks muting and the minimum gap, places the
// sound and counts it. The active flag gates all of this: while it is false Play and Render do
// nothing and the counts read 0. Stop removes the listeners but leaves the service registered, so
// Start can run again.
constexpr const char* SOUND_MUTED_KEY = "kSoundMuted";
constexpr int SUBSYSTEM_PRIORITY = 900;    // before the mixer's end-of-frame work
constexpr float FIND_RUNNER_EVERY = 0.5f;  // seconds between looks for a runner when none

// Shortest gap between two starts of the same effect, seconds (0: no thinning).
float MinGap(Sfx sfx) {
    switch (sfx) {
        case Sfx::CoinPickup:
        case Sfx::CoinArrive:
        case Sfx::CountTick:
            // Coins arriving in the same frame share one time stamp, so only the first is heard.
            // At a steady 60 frames a second the next may start three frames later (0.050), since
            // two frames (0.033) is too short.
            return 0.035f;
        case Sfx::Footstep:
            return 0.08f;
        default:
            // With a gap of 0 even two starts in the same frame pass, as 0 < 0 is false.
            return 0.0f;
    }
}

struct Service final : engine::Subsystem {
    bool active = false;
    bool registered = false;
    // Each event is kept with its listener id, because Unsubscribe needs both. The events are
    // static, so the pointers outlive the subscription.
    std::vector<std::pair<engine::Event<const engine::Vector3&>*, engine::ListenerId>> at;
    engine::ListenerId coinArrived, button, tick, fanfare;
    std::array<int, kSfxCount> played{};
    std::array<double, kSfxCount> lastStart{};
    engine::Ref<Character> runner;
    float findTimer = 0;
    float stepPhase = 0;
    bool leftFoot = false;
    int coinRun = 0;  // coins in the current shower, for a rising pitch
    double lastCoinTime = -1;

    void Listen(engine::Event<const engine::Vector3&>& e, Sfx sfx, float volume) {
        at.push_back({&e, e.AddListener([sfx, volume](const engine::Vector3& p) {
                          GameSound::Play(sfx, &p, volume);
                      })});
    }

    void Subscribe() {
        Listen(GameEvents::Jumped, Sfx::Jump, 0.8f);
        Listen(GameEvents::Landed, Sfx::Land, 0.9f);
        Listen(GameEvents::Climbed, Sfx::Climb, 0.8f);
        Listen(GameEvents::Struck, Sfx::Strike, 1.0f);
        Listen(GameEvents::GuardAlerted, Sfx::GuardAlert, 1.0f);
        Listen(GameEvents::Shot, Sfx::Shot, 1.0f);
        Listen(GameEvents::RagdollFell, Sfx::RagdollThud, 0.9f);
        Listen(GameEvents::Died, Sfx::Death, 1.0f);
        // Not done through Listen, because the pitch depends on the coins before it.
        at.push_back({&GameEvents::CoinPicked,
                      GameEvents::CoinPicked.AddListener([this](const engine::Vector3& p) {
                          // A shower of coins climbs in pitch, a semitone-ish per coin.
                          const double now = static_cast<double>(engine::Time::unscaledTime);
                          // A coin within 0.4 seconds of the last one continues the run; a later
                          // one starts again at 0. The third coin of a run has coinRun 2 and pitch
                          // 1.1, and the cap of 8 holds the pitch at 1.4. Coins that Play then
                          // thins out still count.
                          coinRun = (now - lastCoinTime < 0.4) ? std::min(coinRun + 1, 8) : 0;
                          lastCoinTime = now;
                          GameSound::Play(Sfx::CoinPickup, &p, 0.8f, 1.0f + 0.05f * coinRun);
                      })});
        coinArrived = GameEvents::CoinArrived.AddListener(
            [] { GameSound::Play(Sfx::CoinArrive, nullptr, 0.7f); });
        button = GameEvents::ButtonPressed.AddListener(
            [] { GameSound::Play(Sfx::Button, nullptr, 0.8f); });
        // The pitch rises from 1 to 1.5 with progress: halfway it is 1.25. The clamp holds it
        // there if progress leaves 0..1.
        tick = GameEvents::CountTicked.AddListener([](float progress) {
            GameSound::Play(Sfx::CountTick, nullptr, 0.7f,
                            1.0f + 0.5f * std::clamp(progress, 0.0f, 1.0f));
        });
        fanfare =
            GameEvents::Fanfare.AddListener([] { GameSound::Play(Sfx::Fanfare, nullptr, 0.9f); });
    }

    void Unsubscribe() {
        for (auto& [e, id] : at) e->RemoveListener(id);
        // Emptied so that a later Subscribe does not pile new entries on removed ones.
        at.clear();
        GameEvents::CoinArrived.RemoveListener(coinArrived);
        GameEvents::ButtonPressed.RemoveListener(button);
        GameEvents::CountTicked.RemoveListener(tick);
        GameEvents::Fanfare.RemoveListener(fanfare);
    }

    // Once a frame: the runner's footsteps.
    void Render() override {
        if (!active) return;
        const float dt = engine::Time::deltaTime;
        Character* c = runner.Get();
        if (!c) {
            // Searching for the runner is limited to one look per FIND_RUNNER_EVERY. It uses
            // unscaled time, so it goes on while game time is slowed or stopped. Start sets the
            // timer to 0, so the first search comes without a wait.
            findTimer -= engine::Time::unscaledDeltaTime;
            if (findTimer > 0) return;
            findTimer = FIND_RUNNER_EVERY;
            c = engine::FindObjectOfType<Character>();
            runner = c;
            if (!c) return;
        }
        const engine::Vector3 v = c->GetVelocity();
        const float speed = std::sqrt(v.x * v.x + v.z * v.z);
        if (!c->isActiveAndEnabled() || c->dead ||
            c->CurrentState() != Character::MyState::Grounded || speed < 0.6f) {
            stepPhase = 0.7f;  // the first step comes soon after starting to run
            return;
        }
        // Counts strides, not seconds: at speed 6 and 60 frames a second each frame adds about
        // 0.077, so a step sounds roughly every 13 frames. Scaled time makes the steps slow down
        // with the game.
        stepPhase += dt * speed / GameSound::STRIDE;
        if (stepPhase < 1) return;
        // Keeps the fraction so the rhythm stays even. After a long frame that covers several
        // strides only one step sounds.
        stepPhase -= std::floor(stepPhase);
        // The fallback keeps the division below valid when the base speed is not positive. At base
        // speed pace is 1, giving volume 0.9 and pitch 1.1, with 0.03 up or down to tell the feet
        // apart.
        const float base = c->BaseForwardSpeed() > 0 ? c->BaseForwardSpeed() : 6.0f;
        const float pace = std::clamp(speed / base, 0.0f, 1.2f);
        leftFoot = !leftFoot;
        const engine::Vector3 p = c->transform()->position();
        GameSound::Play(Sfx::Footstep, &p, 0.35f + 0.55f * pace,
                        0.9f + 0.2f * pace + (leftFoot ? 0.03f : -0.03f));
    }

    // The engine is being reset: stop listening, forget everything.
    void Reset() override { GameSound::Stop(); }
};

// Stays registered once started (the engine's subsystem list is walked while it resets).
Service& TheService() {
    static Service s;
    return s;
}

// The running service, or null.
Service* Running() {
    Service& s = TheService();
    return s.active ? &s : nullptr;
}

}  // namespace

void GameSound::Start() {
    Service& s = TheService();
    if (s.active) return;
    SfxBank::Get();
    s.Subscribe();
    s.played.fill(0);
    // Far in the past, so the first start of each effect passes the gap test even at time 0.
    s.lastStart.fill(-1e9);
    s.runner = nullptr;
    s.findTimer = 0;
    s.coinRun = 0;
    s.lastCoinTime = -1;
    s.active = true;
    // This flag survives Stop, so starting again does not add the same service to the engine
    // twice.
    if (!s.registered) {
        engine::Engine::AddSubsystem(&s, SUBSYSTEM_PRIORITY);
        s.registered = true;
    }
    engine::Audio::SetLimiter(true);
}

void GameSound::Stop() {
    Service& s = TheService();
    if (!s.active) return;
    s.Unsubscribe();
    s.active = false;
    s.runner = nullptr;
}

bool GameSound::running() {
    return TheService().active;
}

void GameSound::Spatialize(const engine::Vector3& where, float& gain, float& pan) {
    gain = 1;
    pan = 0;
    const engine::Camera* cam = engine::Camera::main();
    // Without a main camera the sound keeps full gain and stays centred.
    if (!cam) return;
    const engine::Transform* t = cam->transform();
    const engine::Vector3 d = where - t->position();
    const float distance = d.magnitude();
    if (distance > NEAR_DISTANCE) {
        // Fades in a straight line between the two distances and stays at MIN_GAIN beyond. At 26.5
        // units k is 18.5 / 37 = 0.5 and the gain is 1 - 0.85 * 0.5 = 0.575.
        const float k =
            std::clamp((distance - NEAR_DISTANCE) / (FAR_DISTANCE - NEAR_DISTANCE), 0.0f, 1.0f);
        gain = 1.0f - (1.0f - MIN_GAIN) * k;
    }
    // The dot product with the camera's right axis is -1 for a sound fully to the left, 0 straight
    // ahead and 1 to the right; PAN_WIDTH limits it to 0.7 either way. The test avoids dividing by
    // zero when the sound is at the camera.
    if (distance > 0.001f)
        pan = std::clamp(engine::Vector3::Dot(d / distance, t->right()), -1.0f, 1.0f) * PAN_WIDTH;
}

bool GameSound::Play(Sfx sfx, const engine::Vector3* where, float volume, float pitch) {
    Service* service = Running();
    if (!service) return false;
    const int i = static_cast<int>(sfx);
    // Must come before the arrays are indexed with i.
    if (i < 0 || i >= kSfxCount) return false;
    // Read on each call, so a changed setting applies from the next sound on.
    if (engine::PlayerPrefs::GetInt(SOUND_MUTED_KEY, 0) == 1) return false;
    const double now = static_cast<double>(engine::Time::unscaledTime);
    // Measured in unscaled time, so slow motion does not stretch the gap.
    if (now - service->lastStart[i] < MinGap(sfx)) return false;
    float gain = 1, pan = 0;
    if (where) Spatialize(*where, gain, pan);
    if (!engine::Audio::PlayClip(SfxBank::Get().clip(sfx), volume * gain, pitch, pan)) return false;
    // Recorded only once the clip has started: a failed start is not counted and does not hold
    // back the next try.
    service->lastStart[i] = now;
    ++service->played[i];
    return true;
}

int GameSound::PlayedCount(Sfx sfx) {
    const Service* service = Running();
    const int i = static_cast<int>(sfx);
    return service && i >= 0 && i < kSfxCount ? service->played[i] : 0;
}

int GameSound::PlayedTotal() {
    const Service* service = Running();
    if (!service) return 0;
    int n = 0;
    for (int c : service->played) n += c;
    return n;
}

}  // namespace game
