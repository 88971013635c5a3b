// GameSound: the game's own effects, played on game events. It sits beside the design's sound
// classes (SoundPlayer, UIButtonManager, Helper.PlaySound), which keep their behaviour: it only
// listens to GameEvents and plays the synthesised clips of SfxBank as free voices of the mixer.
//
// - Positional: a world sound is quieter with distance from the listener (the main camera) and
//   panned to its side; screen sounds (buttons, counters, fanfare) play centred.
// - Muting: "kSoundMuted" = 1 in the preferences silences every sound that starts after it is
//   set; sounds already playing finish.
// - No clipping: Start() switches the mixer's limiter on, and each clip peaks well under full
//   scale; an effect that fires many times at once (coins) is thinned to one per few ms.
// - Footsteps: while the runner is grounded and moving, one step per stride, louder and brighter
//   the faster it runs.
#pragma once

#include <array>

#include "engine/core/vector3.h"
#include "game/feedback/sfx_synth.h"

namespace game {

class GameSound {
public:
    // The distance under which a world sound plays at full volume, and the one past which it is
    // at its quietest (MIN_GAIN); world units.
    static constexpr float NEAR_DISTANCE = 8.0f;
    static constexpr float FAR_DISTANCE = 45.0f;
    static constexpr float MIN_GAIN = 0.15f;
    static constexpr float PAN_WIDTH = 0.7f;
    // World units the runner covers per footstep.
    static constexpr float STRIDE = 1.3f;

    // Builds the clips, listens to the game's events and turns the limiter on. Again: no-op.
    static void Start();
    static void Stop();
    static bool running();

    // Plays an effect at `where` (nullptr: a screen sound). False when muted, thinned, or
    // stopped.
    static bool Play(Sfx sfx, const engine::Vector3* where, float volume = 1.0f,
                     float pitch = 1.0f);
    // Gain and pan of a sound at `where` for the current listener (full and centred without one).
    static void Spatialize(const engine::Vector3& where, float& gain, float& pan);
    // Effects played since Start, by kind.
    static int PlayedCount(Sfx sfx);
    static int PlayedTotal();
};

}  // namespace game
