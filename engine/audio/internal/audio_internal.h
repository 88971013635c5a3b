// The mixer's voices, as sources start and stop them (the audio module's own machinery).
#pragma once

#ifndef HUSHRUN_ENGINE_INTERNALS
#error "engine internals: code outside the engine uses the modules' public headers"
#endif

#include <cstdint>

#include "engine/audio/audio_clip.h"

namespace engine {

class AudioSource;

namespace audio_internal {

// Starts a voice of `clip` for `source` (its settings are read now and at every frame's end);
// `main` voices loop when the source does, one-shots never. Returns the voice's id (never 0).
uint32_t StartVoice(AudioSource& source, AudioClipPtr clip, float volumeScale, bool main);
void StopVoice(uint32_t id);
void StopSourceVoices(const AudioSource& source);
bool IsSourcePlaying(const AudioSource& source);
// Seconds into the voice's clip; 0 when it does not play.
float VoiceTime(uint32_t id);

}  // namespace audio_internal
}  // namespace engine
