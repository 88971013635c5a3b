// SoundPlayer: the gated clip player.
#include "game/ui/sound_player.h"

#include <string>

#include "engine/audio/audio_fields.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "kitbag/utils/d_log.h"

namespace game {

// Plays a chosen entry by copying its clip, volume and pitch onto the one audio source that Awake
// looked up, then starting that source. All entries share the source, so each call overwrites the
// settings of the one before.
HUSHRUN_REGISTER_TYPE(SoundPlayer)

void SoundPlayer::Sound::Describe(engine::ClassBuilder<Sound>& b) {
    b.Field("clip", &Sound::clip).Field("volume", &Sound::volume).Field("pitch", &Sound::pitch);
}

void SoundPlayer::Describe(engine::ClassBuilder<SoundPlayer>& b) {
    b.Field("sounds", &SoundPlayer::sounds);
    b.Method("PlaySound", &SoundPlayer::PlaySound);
}

void SoundPlayer::Awake() {
    _source = GetComponent<engine::AudioSource>();
}

void SoundPlayer::PlaySound(int n) {
    // Tested before the checks below, so a bad index is not logged while sounds are disabled.
    if (disableSounds) return;
    engine::AudioSource* source = _source.Get();
    if (!source || n < 0 || n >= static_cast<int>(sounds.size())) {
        kitbag::DLog::Error("no sound " + std::to_string(n) + " or no audio source", this);
        return;
    }
    const Sound& s = sounds[n];
    source->clip = s.clip;
    source->volume = s.volume;
    source->pitch = s.pitch;
    source->Play();
}

}  // namespace game
