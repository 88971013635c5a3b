// The audio output: a mixer of every playing source into stereo floats, fed either to an SDL
// audio device (a window build, after Audio::OpenDevice) or to a null device that advances
// playback by the frame's unscaled time (headless runs and tests, the default), so clips end and
// isPlaying turns false on the simulated clock just as they would on a real one.
//
// Playback follows unscaled time (a time scale of 0 does not pause sounds). Source settings
// (volume, pitch, mute) reach their voices at the end of each frame and at Play.
#pragma once

#include <cstdint>

#include "engine/audio/audio_clip.h"

namespace engine {

class Audio {
public:
    // Output sample frames per second (the device's once one is open).
    static int outputRate();

    // Opens the system's default audio device; false, with a log line, when there is none (the
    // null device then stays in use). Opening twice is a no-op.
    static bool OpenDevice();
    static void CloseDevice();
    static bool IsDeviceOpen();

    // Mixes `frames` stereo frames (2 * frames floats, left then right) of every playing voice
    // into `out`, clamped to -1..1, and advances the voices by that much. The null device calls
    // this each frame; tests call it directly. Main thread only (the device mixes on its own).
    static void Mix(float* out, int frames);

    // Plays a clip once with no source behind it (a game-side sound service's effects): its own
    // volume (0..), pitch and stereo pan (-1 left .. 1 right, constant power). The listener's
    // volume still applies; a scene change does not stop it. Returns the voice (0 without a clip).
    static uint32_t PlayClip(AudioClipPtr clip, float volume, float pitch = 1.0f, float pan = 0.0f);
    static void StopClip(uint32_t voice);

    // The output limiter (off by default): when on, the mix is held at or under -1 dBFS by a gain
    // that falls at once on a peak and recovers over about a quarter second, instead of clipping.
    static void SetLimiter(bool on);
    static bool limiterEnabled();

    // Voices currently playing (main voices and one-shots), for tests and debug overlays.
    static int PlayingVoiceCount();
};

}  // namespace engine
