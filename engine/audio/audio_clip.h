// Audio clips: immutable sample data (mono or stereo floats in -1..1) read from WAV files or made
// in code (tones with an envelope, or a sample array). Clips are shared: a source and the mixer
// hold them by shared pointer, so a clip stays alive while any voice still plays it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

template <class T>
class ClassBuilder;
class AudioClip;
using AudioClipPtr = std::shared_ptr<const AudioClip>;

class AudioClip {
public:
    enum class Waveform { Sine, Square, Noise };

    // Attack, decay, sustain, release: the gain rises linearly from 0 to 1 over `attack`, falls
    // to `sustain` over `decay`, holds, and falls linearly to 0 over the last `release` seconds.
    struct Envelope {
        float attack = 0.005f;  // seconds
        float decay = 0.0f;     // seconds
        float sustain = 1.0f;   // gain held between decay and release
        float release = 0.01f;  // seconds
        static void Describe(ClassBuilder<Envelope>& b);
    };

    // A generated tone.
    struct Tone {
        Waveform waveform = Waveform::Sine;
        float frequency = 440.0f;  // hertz (unused by noise)
        float duration = 0.2f;     // seconds
        float amplitude = 0.5f;    // peak, 0..1
        Envelope envelope;
        int sampleRate = 44100;
        uint32_t seed = 1;  // noise only: the same seed gives the same samples
        static void Describe(ClassBuilder<Tone>& b);
    };

    // A clip of interleaved samples (frames x channels); null, with the reason logged, for
    // channels other than 1 or 2, a rate not above 0, or a sample count not a multiple of the
    // channels.
    static AudioClipPtr Create(std::string name, std::vector<float> interleaved, int channels,
                               int frequency);
    // A mono tone of round(duration * sampleRate) samples: amplitude * envelope(t) * wave(t) at
    // t = i / sampleRate. Null, logged, for a negative duration or a rate not above 0.
    static AudioClipPtr CreateTone(std::string name, const Tone& tone);

    // A WAV file: PCM 8 (unsigned), 16, 24 or 32 bits, or 32-bit float, mono or stereo, also
    // in the extensible header. Null with "<name>: <what>" in error for anything else or a
    // broken file; a partial last frame is dropped.
    static AudioClipPtr LoadWav(const std::string& path, std::string& error);
    static AudioClipPtr ParseWav(const uint8_t* bytes, size_t size, const std::string& name,
                                 std::string& error);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    // Sample frames per second.
    int frequency() const { return frequency_; }
    // Sample frames (per channel).
    int samples() const { return static_cast<int>(data_.size()) / channels_; }
    // Seconds.
    float length() const { return static_cast<float>(samples()) / frequency_; }
    // Interleaved samples, frames x channels.
    const std::vector<float>& data() const { return data_; }
    float Sample(int frame, int channel) const { return data_[frame * channels_ + channel]; }

private:
    AudioClip(std::string name, std::vector<float> data, int channels, int frequency)
        : name_(std::move(name)),
          data_(std::move(data)),
          channels_(channels),
          frequency_(frequency) {}

    std::string name_;
    std::vector<float> data_;
    int channels_;
    int frequency_;
};

}  // namespace engine
