// The listener: the one ear of the scene (on the main camera) and the global volume, which the
// settings panel sets to 0 to mute all sound.
#pragma once

#include "engine/core/component.h"

namespace engine {

class AudioListener : public Behaviour {
    HUSHRUN_TYPE(AudioListener, Behaviour)

public:
    // Master gain over every source, 0..1 (0 mutes; playback still advances).
    static inline float volume = 1.0f;
};

}  // namespace engine
