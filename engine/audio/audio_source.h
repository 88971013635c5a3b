// A sound emitter on a game object: plays its clip (optionally looping), and one-shot clips over
// it. All sources are heard alike wherever they are (no 3D falloff or panning).
//
// - playOnAwake plays the clip each time the source becomes enabled on an active object.
// - Disabling the source or deactivating its object stops it, one-shots included.
// - isPlaying is true while the main clip or any one-shot still plays; Stop() stops both.
// - pitch scales playback speed by resampling (2 ends twice as fast, an octave up); values
//   below 0 count as 0 (a paused voice).
#pragma once

#include <cstdint>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace engine {

class AudioSource : public Behaviour {
    HUSHRUN_TYPE(AudioSource, Behaviour)

public:
    AudioClipPtr clip;
    float volume = 1.0f;  // 0..1
    float pitch = 1.0f;
    bool loop = false;
    bool playOnAwake = true;
    bool mute = false;  // silent, but playback advances

    // Plays the clip from its start (restarting it when it plays). A warning and nothing else
    // without a clip or while the source is not active and enabled.
    void Play();
    void Stop();
    // Plays `oneShot` once over whatever plays, at volume * volumeScale; never loops.
    void PlayOneShot(AudioClipPtr oneShot, float volumeScale = 1.0f);
    bool isPlaying() const;
    // Seconds into the main clip (0 when it does not play).
    float time() const;

    // clip (see audio_fields.h), volume, pitch, loop, playOnAwake and mute.
    static void Describe(ClassBuilder<AudioSource>& b);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    uint32_t voice_ = 0;  // the main clip's voice in the mixer; 0 when none
};

}  // namespace engine
