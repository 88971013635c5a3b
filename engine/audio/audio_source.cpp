// Audio sources: starting and stopping their voices in the mixer.
#include "engine/audio/audio_source.h"

#include "engine/audio/audio_fields.h"
#include "engine/audio/internal/audio_internal.h"
#include "engine/audio/audio_listener.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace engine {

// Turns calls on a source into voices of the mixer, which it names by id. Play keeps the main
// clip's id in voice_, while one-shots are started without keeping theirs. Stop therefore ends
// voices by source, and the enable, disable and destroy hooks go through Play and Stop.
HUSHRUN_REGISTER_TYPE(AudioSource)
HUSHRUN_REGISTER_TYPE(AudioListener)

void AudioSource::Describe(ClassBuilder<AudioSource>& b) {
    b.Field("clip", &AudioSource::clip).Field("volume", &AudioSource::volume);
    b.Field("pitch", &AudioSource::pitch).Field("loop", &AudioSource::loop);
    b.Field("playOnAwake", &AudioSource::playOnAwake).Field("mute", &AudioSource::mute);
}

void AudioSource::Play() {
    if (!clip) {
        Log::Warning("Audio", "Play on \"" + gameObject()->name + "\" without a clip");
        return;
    }
    if (!isActiveAndEnabled()) {
        Log::Warning("Audio", "Play on \"" + gameObject()->name + "\" while it is disabled");
        return;
    }
    // Only the old main voice is ended, so a restart never doubles the clip and one-shots play on.
    if (voice_) audio_internal::StopVoice(voice_);
    voice_ = audio_internal::StartVoice(*this, clip, 1.0f, true);
}

void AudioSource::Stop() {
    audio_internal::StopSourceVoices(*this);
    voice_ = 0;
}

void AudioSource::PlayOneShot(AudioClipPtr oneShot, float volumeScale) {
    if (!oneShot) {
        Log::Warning("Audio", "PlayOneShot on \"" + gameObject()->name + "\" without a clip");
        return;
    }
    if (!isActiveAndEnabled()) {
        Log::Warning("Audio", "PlayOneShot on \"" + gameObject()->name + "\" while it is disabled");
        return;
    }
    audio_internal::StartVoice(*this, std::move(oneShot), volumeScale, false);
}

bool AudioSource::isPlaying() const {
    return audio_internal::IsSourcePlaying(*this);
}

float AudioSource::time() const {
    return voice_ ? audio_internal::VoiceTime(voice_) : 0.0f;
}

void AudioSource::OnEnable() {
    // Testing the clip here keeps a source without one from logging Play's warning when it is
    // enabled.
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    // The mixer reads the source's settings at every frame's end, so no voice may outlive it.
    Stop();
}

}  // namespace engine
