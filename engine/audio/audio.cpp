// The mixer, the null device that drives it on the simulated clock, and the SDL audio device.
#include "engine/audio/audio.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio/internal/audio_internal.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/time.h"

namespace engine {

namespace {

// Playing sounds are kept as a list of voices, and a mix adds them into interleaved stereo floats.
// Starting a sound appends a voice, the mix advances it and marks it finished at its end, and a
// later sync on the main thread erases it. The mix runs on SDL's audio thread while a device is
// open and otherwise from the end-of-frame step, so both sides share the voices under one lock.
// The audio thread never looks at a source; it sees only the settings last copied into the voice.
constexpr int DEFAULT_RATE = 44100;
constexpr int CHUNK_FRAMES = 1024;  // the null device mixes in pieces of this many frames
constexpr int SUBSYSTEM_PRIORITY = 1000;
constexpr size_t RESERVED_VOICES = 64;

struct Voice {
    uint32_t id = 0;
    AudioClipPtr clip;
    Ref<AudioSource> source;
    // Lets voices be matched to a source by number; a free voice keeps 0 here.
    int sourceId = 0;
    float scale = 1;  // one-shot volume scale
    bool main = false;
    // Copied from the source at sync; the mixer reads only these.
    float gain = 1;
    float pitch = 1;
    bool loop = false;
    // Fractional, because pitch and rate conversion move it by steps that are not whole frames.
    double position = 0;  // in clip frames
    // The mix only sets this flag and leaves the entry in place. Erasing a voice can free its
    // clip, and that work stays out of the audio callback.
    bool finished = false;
    // A free voice (Audio::PlayClip) has no source: its gain and pan are its own.
    bool free = false;
    float pan = 0;  // -1 left .. 1 right
};

// Everything the device's thread shares with the main thread; guarded by `lock`.
struct Mixer {
    std::mutex lock;
    std::vector<Voice> voices;
    float listenerVolume = 1;
    int rate = DEFAULT_RATE;
    bool limiter = false;
    float limiterGain = 1;  // the limiter's current gain, carried across mixes
};

Mixer& TheMixer() {
    static Mixer mixer;
    return mixer;
}

// Starts at 1 because 0 means "no voice" to callers; both places that hand out ids skip 0 on
// wraparound.
uint32_t nextVoiceId = 1;
SDL_AudioDeviceID device = 0;
double pendingFrames = 0;  // the null device's share of a frame not yet mixed
std::array<float, CHUNK_FRAMES * 2> scratch;

// Mute sets the gain to 0 without stopping the voice, so its position keeps moving. A negative
// pitch becomes 0, which holds the voice in place, since the mix only steps forward. Only the main
// voice takes the loop flag, so a one-shot ends even on a looping source.
void CopySettings(Voice& v, const AudioSource& s) {
    v.gain = s.mute ? 0.0f : s.volume * v.scale;
    v.pitch = std::max(0.0f, s.pitch);
    v.loop = v.main && s.loop;
}

// Main thread, under the lock: settings in, ended voices out.
void SyncLocked(Mixer& m) {
    m.listenerVolume = AudioListener::volume;
    // Must run before the copy below, which dereferences each source without checking it.
    std::erase_if(m.voices,
                  [](const Voice& v) { return v.finished || (!v.free && !Exists(v.source)); });
    for (Voice& v : m.voices)
        if (!v.free) CopySettings(v, *v.source.Get());
}

// A peak limiter: the gain drops at once to keep every frame at or under the ceiling and recovers
// slowly (about a quarter second), so a pile of effects gets quieter instead of clipping.
constexpr float LIMIT_CEILING = 0.89f;  // -1 dBFS
// Both channels share one gain, so limiting does not shift the stereo balance. With a gain of 1, a
// peak of 1.78 drops the gain to 0.5 and the frame lands at 0.89.
void Limit(Mixer& m, float* out, int frames) {
    const float recover = 1.0f - std::exp(-1.0f / (0.25f * static_cast<float>(m.rate)));
    float g = m.limiterGain;
    for (int f = 0; f < frames; ++f) {
        const float peak = std::max(std::fabs(out[f * 2]), std::fabs(out[f * 2 + 1]));
        // Recovery comes before the ceiling test; the other way round, the gain could rise past
        // the ceiling after it was checked.
        g += (1.0f - g) * recover;
        if (peak * g > LIMIT_CEILING) g = LIMIT_CEILING / peak;
        out[f * 2] *= g;
        out[f * 2 + 1] *= g;
    }
    m.limiterGain = g;
}

void MixLocked(Mixer& m, float* out, int frames) {
    std::fill(out, out + frames * 2, 0.0f);
    for (Voice& v : m.voices) {
        if (v.finished) continue;
        const AudioClip& clip = *v.clip;
        const int n = clip.samples();
        const int channels = clip.channels();
        // Clip frames per output frame: a 22050 Hz clip at pitch 1 on a 44100 Hz output steps by
        // 0.5, so every second output frame falls between two samples.
        const double step = static_cast<double>(v.pitch) * clip.frequency() / m.rate;
        const float gain = v.gain * m.listenerVolume;
        // Constant-power pan; a centred voice keeps its full gain on both sides.
        float side[2] = {1.0f, 1.0f};
        if (v.pan != 0.0f) {
            // Maps -1..1 to an angle from 0 to a quarter turn. The factor of root 2 gives 1 on
            // both sides at the centre, so there is no jump next to the unpanned case; full left
            // gives about 1.414 and 0.
            const float a = (std::clamp(v.pan, -1.0f, 1.0f) + 1.0f) * 0.25f * 3.14159265f;
            side[0] = std::cos(a) * 1.41421356f;
            side[1] = std::sin(a) * 1.41421356f;
        }
        double pos = v.position;
        for (int f = 0; f < frames; ++f) {
            if (pos >= n) {
                // An empty clip ends here even when looping, because fmod by 0 would give NaN.
                if (!v.loop || n == 0) {
                    v.finished = true;
                    break;
                }
                // A high pitch can step past more than one clip length, so the remainder is taken:
                // with n = 100, 250.5 becomes 50.5.
                pos = std::fmod(pos, n);
            }
            // Linear interpolation towards the next frame (the first again when looping).
            const int i = static_cast<int>(pos);
            const float t = static_cast<float>(pos - i);
            // -1 stands for silence after the last frame of a voice that does not loop, so the
            // blend never reads past the data.
            const int j = i + 1 < n ? i + 1 : (v.loop ? 0 : -1);
            for (int c = 0; c < 2; ++c) {
                const int ch = channels == 2 ? c : 0;
                const float a = clip.Sample(i, ch);
                const float b = j >= 0 ? clip.Sample(j, ch) : 0.0f;
                out[f * 2 + c] += gain * side[c] * (a + (b - a) * t);
            }
            pos += step;
        }
        // Catches a clip that ran out exactly with this buffer; otherwise it would count as
        // playing until the next mix.
        if (!v.finished && pos >= n && !v.loop) v.finished = true;
        v.position = pos;
    }
    if (m.limiter) Limit(m, out, frames);
    // Clamped after the sum, not per voice, since later voices or the limiter can still bring a
    // high partial sum down.
    for (int i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void DeviceCallback(void*, Uint8* stream, int length) {
    Mixer& m = TheMixer();
    std::lock_guard guard(m.lock);
    // SDL gives the length in bytes and a stereo float frame takes 8, so 8192 bytes are 1024
    // frames.
    MixLocked(m, reinterpret_cast<float*>(stream), length / static_cast<int>(2 * sizeof(float)));
}

class AudioSystem final : public Subsystem {
public:
    // End of the frame: settings reach the voices; without a device, playback advances by the
    // frame's unscaled time.
    void Render() override {
        Mixer& m = TheMixer();
        if (device) {
            std::lock_guard guard(m.lock);
            SyncLocked(m);
            return;
        }
        {
            // Released before Audio::Mix is called below, which takes the same non-recursive
            // mutex.
            std::lock_guard guard(m.lock);
            if (m.voices.empty()) {
                pendingFrames = 0;
                return;
            }
        }
        // The fraction is carried over so playback does not fall behind: 1/144 s at 44100 Hz is
        // 306.25 frames, so 306 are mixed and 0.25 waits for the next frame.
        pendingFrames += static_cast<double>(Time::unscaledDeltaTime) * m.rate;
        int frames = static_cast<int>(pendingFrames);
        pendingFrames -= frames;
        while (frames > 0) {
            int chunk = std::min(frames, CHUNK_FRAMES);
            // The samples are discarded; only the advance of the voices matters here.
            Audio::Mix(scratch.data(), chunk);
            frames -= chunk;
        }
        std::lock_guard guard(m.lock);
        SyncLocked(m);
    }

    void Reset() override {
        // Called before taking the lock: closing waits for a running callback, which itself needs
        // the lock, so holding it would deadlock.
        Audio::CloseDevice();
        Mixer& m = TheMixer();
        std::lock_guard guard(m.lock);
        m.voices.clear();
        m.limiter = false;
        m.limiterGain = 1;
        pendingFrames = 0;
        AudioListener::volume = 1.0f;
    }
};

AudioSystem& System() {
    static AudioSystem system;
    return system;
}

// The flag stays set for good, even across Reset, so the subsystem is added once.
void EnsureRegistered() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    TheMixer().voices.reserve(RESERVED_VOICES);
    Engine::AddSubsystem(&System(), SUBSYSTEM_PRIORITY);
}

}  // namespace

int Audio::outputRate() {
    return TheMixer().rate;
}

bool Audio::OpenDevice() {
    if (device) return true;
    EnsureRegistered();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning("Audio", std::string("no audio device, sound is off: ") + SDL_GetError());
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = DEFAULT_RATE;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = DeviceCallback;
    SDL_AudioSpec have{};
    SDL_AudioDeviceID id =
        SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (id == 0) {
        Log::Warning("Audio", std::string("no audio device, sound is off: ") + SDL_GetError());
        // Undone here because CloseDevice returns early when no device is open.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    {
        Mixer& m = TheMixer();
        std::lock_guard guard(m.lock);
        // SDL opens the device paused, so the rate is in place before the first callback runs.
        m.rate = have.freq;
        SyncLocked(m);
    }
    device = id;
    SDL_PauseAudioDevice(device, 0);
    Log::Info("Audio", "audio device open at " + std::to_string(have.freq) + " Hz");
    return true;
}

void Audio::CloseDevice() {
    if (!device) return;
    SDL_CloseAudioDevice(device);  // waits for a running callback
    device = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    Mixer& m = TheMixer();
    std::lock_guard guard(m.lock);
    // Voices need no adjustment, as their positions are in clip frames and do not depend on the
    // output rate.
    m.rate = DEFAULT_RATE;
}

bool Audio::IsDeviceOpen() {
    return device != 0;
}

void Audio::Mix(float* out, int frames) {
    Mixer& m = TheMixer();
    std::lock_guard guard(m.lock);
    m.listenerVolume = AudioListener::volume;
    // Lets a direct call pick up changes made since the last sync. Nothing is erased here, so a
    // voice whose source is gone plays on with its last settings until SyncLocked drops it.
    for (Voice& v : m.voices)
        if (const AudioSource* s = v.source.Get(); s && !v.free) CopySettings(v, *s);
    MixLocked(m, out, frames);
}

uint32_t Audio::PlayClip(AudioClipPtr clip, float volume, float pitch, float pan) {
    if (!clip) {
        Log::Warning("Audio", "PlayClip without a clip");
        return 0;
    }
    EnsureRegistered();
    Voice v;
    v.id = nextVoiceId++;
    if (nextVoiceId == 0) nextVoiceId = 1;
    v.clip = std::move(clip);
    // Keeps SyncLocked from erasing the voice for lack of a source, and from replacing the values
    // set here.
    v.free = true;
    v.gain = std::max(0.0f, volume);
    v.pitch = std::max(0.0f, pitch);
    v.pan = std::clamp(pan, -1.0f, 1.0f);
    Mixer& m = TheMixer();
    std::lock_guard guard(m.lock);
    m.voices.push_back(std::move(v));
    return m.voices.back().id;
}

void Audio::StopClip(uint32_t voice) {
    audio_internal::StopVoice(voice);
}

void Audio::SetLimiter(bool on) {
    Mixer& m = TheMixer();
    std::lock_guard guard(m.lock);
    m.limiter = on;
    m.limiterGain = 1;
}

bool Audio::limiterEnabled() {
    return TheMixer().limiter;
}

int Audio::PlayingVoiceCount() {
    Mixer& m = TheMixer();
    std::lock_guard guard(m.lock);
    return static_cast<int>(std::count_if(m.voices.begin(), m.voices.end(),
                                          [](const Voice& v) { return !v.finished; }));
}

namespace audio_internal {

uint32_t StartVoice(AudioSource& source, AudioClipPtr clip, float volumeScale, bool main) {
    EnsureRegistered();
    Voice v;
    v.id = nextVoiceId++;
    if (nextVoiceId == 0) nextVoiceId = 1;
    v.clip = std::move(clip);
    v.source = &source;
    v.sourceId = source.GetInstanceID();
    v.scale = volumeScale;
    v.main = main;
    // Copied now, so that a mix running before the next sync does not play the voice with default
    // settings.
    CopySettings(v, source);
    Mixer& m = TheMixer();
    std::lock_guard guard(m.lock);
    m.voices.push_back(std::move(v));
    return m.voices.back().id;
}

void StopVoice(uint32_t id) {
    Mixer& m = TheMixer();
    std::lock_guard guard(m.lock);
    std::erase_if(m.voices, [id](const Voice& v) { return v.id == id; });
}

// Removes the main voice and the one-shots alike, as both carry the source's id.
void StopSourceVoices(const AudioSource& source) {
    Mixer& m = TheMixer();
    std::lock_guard guard(m.lock);
    const int sid = source.GetInstanceID();
    std::erase_if(m.voices, [sid](const Voice& v) { return v.sourceId == sid; });
}

bool IsSourcePlaying(const AudioSource& source) {
    Mixer& m = TheMixer();
    std::lock_guard guard(m.lock);
    const int sid = source.GetInstanceID();
    for (const Voice& v : m.voices)
        if (v.sourceId == sid && !v.finished) return true;
    return false;
}

// Seconds into the clip whatever the pitch: position 22050 in a 44100 Hz clip reads 0.5. An
// unknown or finished id gives 0.
float VoiceTime(uint32_t id) {
    Mixer& m = TheMixer();
    std::lock_guard guard(m.lock);
    for (const Voice& v : m.voices)
        if (v.id == id && !v.finished) return static_cast<float>(v.position / v.clip->frequency());
    return 0.0f;
}

}  // namespace audio_internal
}  // namespace engine
