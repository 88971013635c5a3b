// SoundPlayer: plays one of its authored clips on the audio source beside it. Gated by
// disableSounds, which is set from start-up and never cleared, so the game stays silent.
#pragma once

#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/class_description.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class AudioSource;
}

namespace game {

class SoundPlayer : public engine::Behaviour {
    HUSHRUN_TYPE(SoundPlayer, engine::Behaviour)

public:
    struct Sound {
        engine::AudioClipPtr clip;
        float volume = 1;
        float pitch = 1;
        static void Describe(engine::ClassBuilder<Sound>& b);
    };

    std::vector<Sound> sounds;
    // The audio source on this object, taken when created.
    engine::Ref<engine::AudioSource> _source;
    static inline bool disableSounds = true;

    void Awake() override;
    // Plays sounds[n] unless sounds are disabled; an index out of range or no source is logged.
    void PlaySound(int n);

    static void Describe(engine::ClassBuilder<SoundPlayer>& b);
};

}  // namespace game
