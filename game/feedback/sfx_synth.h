// The game's own sound effects, made in code when the game loads: no recordings. Each effect is a
// short mono clip built from a few sines, triangles and filtered noise with smooth envelopes, and
// normalised to a moderate peak so a handful of them together stay well under full scale.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace game {

enum class Sfx : int {
    Footstep = 0,
    Jump,
    Land,
    Climb,
    Strike,
    GuardAlert,
    Shot,
    RagdollThud,
    CoinPickup,
    CoinArrive,
    Button,
    CountTick,
    Fanfare,
    Death,
    Count,
};

constexpr int kSfxCount = static_cast<int>(Sfx::Count);

// A lower-case name for files and logs ("footstep", "guard_alert", ...).
std::string_view SfxName(Sfx sfx);

class SfxSynth {
public:
    static constexpr int RATE = 44100;
    // Every effect's peak after normalising; the loud ones (shot, fanfare) a little above.
    static constexpr float PEAK = 0.5f;

    // Synthesises one effect (deterministic: the same samples on every call).
    static std::vector<float> Render(Sfx sfx);
    static engine::AudioClipPtr Make(Sfx sfx);

    // 16-bit PCM mono WAV bytes of samples at RATE (for listening and measuring).
    static std::vector<uint8_t> EncodeWav(const std::vector<float>& samples);
    // Writes every effect as DIR/<name>.wav; false with the file in error when one fails.
    static bool WriteAll(const std::string& dir, std::string& error);
};

// The clips, made once and shared by whoever plays them.
class SfxBank {
public:
    // Builds every clip on first use.
    static const SfxBank& Get();
    const engine::AudioClipPtr& clip(Sfx sfx) const { return clips_[static_cast<int>(sfx)]; }

private:
    SfxBank();
    std::array<engine::AudioClipPtr, kSfxCount> clips_;
};

}  // namespace game
