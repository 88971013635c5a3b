// Audio clips from sample arrays, generated tones and WAV files.
#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/core/file_io.h"
#include "engine/core/log.h"

namespace engine {

namespace {

// Turns sample arrays, tone descriptions and WAV bytes into clips of float samples. Each route
// checks its input before calling the private constructor, which checks nothing, so the mixer can
// count on one or two channels and a rate above 0. Loading a file reads it whole and passes the
// bytes to the parser, which walks the chunks first and converts samples afterwards. Array and
// tone failures are logged, while WAV failures come back as text for the caller to report.
constexpr double TWO_PI = 6.283185307179586;
constexpr uint16_t FORMAT_PCM = 1;
constexpr uint16_t FORMAT_FLOAT = 3;
constexpr uint16_t FORMAT_EXTENSIBLE = 0xFFFE;

// WAV numbers are little-endian; building them byte by byte works on any machine and at any
// alignment. Bytes 44 AC give 0xAC44, which is 44100.
uint16_t U16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t U32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

float EnvelopeGain(const AudioClip::Envelope& e, float t, float duration) {
    float gain = 1.0f;
    if (e.attack > 0 && t < e.attack) {
        gain = t / e.attack;
    } else if (e.decay > 0 && t < e.attack + e.decay) {
        gain = 1.0f - (1.0f - e.sustain) * (t - e.attack) / e.decay;
    } else {
        gain = e.sustain;
    }
    float untilEnd = duration - t;
    // Release scales whichever stage is active, so a tone too short to finish its attack or decay
    // still fades out.
    if (e.release > 0 && untilEnd < e.release) gain *= std::max(0.0f, untilEnd / e.release);
    return gain;
}

}  // namespace

AudioClipPtr AudioClip::Create(std::string name, std::vector<float> interleaved, int channels,
                               int frequency) {
    std::string problem;
    // The channel count is tested first because the last test divides by it.
    if (channels != 1 && channels != 2)
        problem = std::to_string(channels) + " channels (only 1 or 2)";
    else if (frequency <= 0)
        problem = "sample rate " + std::to_string(frequency) + " (must be above 0)";
    else if (interleaved.size() % channels != 0)
        problem = std::to_string(interleaved.size()) + " samples do not make whole stereo frames";
    if (!problem.empty()) {
        Log::Error("Audio", "clip \"" + name + "\": " + problem);
        return nullptr;
    }
    // make_shared cannot reach the private constructor, hence the plain new.
    return AudioClipPtr(
        new AudioClip(std::move(name), std::move(interleaved), channels, frequency));
}

AudioClipPtr AudioClip::CreateTone(std::string name, const Tone& tone) {
    // The negated test also refuses a NaN duration, for which every comparison is false.
    if (!(tone.duration >= 0) || tone.sampleRate <= 0) {
        Log::Error("Audio", "tone \"" + name + "\": duration " + std::to_string(tone.duration) +
                                " and rate " + std::to_string(tone.sampleRate) +
                                " (need a duration of 0 or more and a rate above 0)");
        return nullptr;
    }
    // 0.2 s at 44100 Hz gives 8820 samples; a duration of 0 gives an empty clip.
    const int count = static_cast<int>(std::lround(tone.duration * tone.sampleRate));
    std::vector<float> data(count);
    // Xorshift never leaves 0, so a zero seed would turn the noise into a constant -1.
    uint32_t noise = tone.seed ? tone.seed : 1;
    for (int i = 0; i < count; ++i) {
        // Taken from the index and not summed step by step, so rounding errors do not build up.
        const double t = static_cast<double>(i) / tone.sampleRate;
        double wave = 0;
        switch (tone.waveform) {
            case Waveform::Sine:
                wave = std::sin(TWO_PI * tone.frequency * t);
                break;
            case Waveform::Square: {
                double phase = tone.frequency * t;
                // The fraction of the current cycle: the first half is high, the second low. A
                // phase of 3.7 leaves 0.7, so the wave is -1.
                wave = phase - std::floor(phase) < 0.5 ? 1.0 : -1.0;
                break;
            }
            case Waveform::Noise:
                // xorshift32: cheap, and the same for every run
                noise ^= noise << 13;
                noise ^= noise >> 17;
                noise ^= noise << 5;
                // Scales the 32-bit state to -1..1; 0x80000000 becomes 0.
                wave = noise / 2147483648.0 - 1.0;
                break;
        }
        data[i] = static_cast<float>(tone.amplitude * wave) *
                  EnvelopeGain(tone.envelope, static_cast<float>(t), tone.duration);
    }
    return AudioClipPtr(new AudioClip(std::move(name), std::move(data), 1, tone.sampleRate));
}

AudioClipPtr AudioClip::LoadWav(const std::string& path, std::string& error) {
    std::string bytes, readError;
    if (!ReadWholeFile(path, bytes, readError)) {
        error = path + ": cannot read the sound file (" + readError + ")";
        return nullptr;
    }
    // The parser converts into its own vector, so the clip keeps no pointer into these bytes.
    return ParseWav(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), path, error);
}

AudioClipPtr AudioClip::ParseWav(const uint8_t* bytes, size_t size, const std::string& name,
                                 std::string& error) {
    auto fail = [&](const std::string& what) {
        error = name + ": " + what;
        return nullptr;
    };
    // The size test comes first so that both compares stay inside the buffer. The length stored in
    // the header is not used; the walk goes by the real size.
    if (size < 12 || std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0)
        return fail("not a WAV file (no RIFF/WAVE header)");

    bool haveFormat = false;
    uint16_t format = 0, channels = 0, blockAlign = 0, bits = 0;
    uint32_t rate = 0;
    const uint8_t* data = nullptr;
    size_t dataSize = 0;
    size_t pos = 12;
    while (pos + 8 <= size) {
        const uint8_t* chunk = bytes + pos;
        const std::string id(reinterpret_cast<const char*>(chunk), 4);
        const size_t chunkSize = U32(chunk + 4);
        const size_t remaining = size - pos - 8;
        // Compared with what is left, since adding a huge declared size to pos could wrap where
        // size_t has 32 bits. Later reads in the chunk rely on this bound.
        if (chunkSize > remaining)
            return fail("chunk \"" + id + "\" declares " + std::to_string(chunkSize) +
                        " bytes but only " + std::to_string(remaining) + " remain");
        const uint8_t* body = chunk + 8;
        if (id == "fmt ") {
            if (chunkSize < 16)
                return fail("fmt chunk of " + std::to_string(chunkSize) + " bytes (needs 16)");
            format = U16(body);
            channels = U16(body + 2);
            rate = U32(body + 4);
            blockAlign = U16(body + 12);
            bits = U16(body + 14);
            if (format == FORMAT_EXTENSIBLE) {
                if (chunkSize < 40) return fail("extensible fmt chunk shorter than 40 bytes");
                // The sub-format GUID starts here, and its first two bytes hold the actual format
                // code.
                format = U16(body + 24);
            }
            haveFormat = true;
        } else if (id == "data") {
            // Only noted for now, so the fmt chunk may come before or after it. Other chunks are
            // skipped, and a repeated one replaces the earlier.
            data = body;
            dataSize = chunkSize;
        }
        // A 5-byte chunk advances by 14: header, body and one pad byte. If the last pad byte is
        // absent, pos ends past size and the loop stops.
        pos += 8 + chunkSize + (chunkSize & 1);  // chunks are padded to even sizes
    }
    if (!haveFormat) return fail("no fmt chunk");
    if (!data) return fail("no data chunk");
    const bool pcm = format == FORMAT_PCM && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    const bool flt = format == FORMAT_FLOAT && bits == 32;
    if (!pcm && !flt)
        return fail("unsupported sample format (format " + std::to_string(format) + ", " +
                    std::to_string(bits) + " bits): only PCM 8, 16, 24, 32 bits or 32-bit float");
    if (channels != 1 && channels != 2)
        return fail(std::to_string(channels) + " channels: only mono and stereo");
    if (rate == 0 || rate > 384000) return fail("sample rate " + std::to_string(rate));
    const int bytesPerSample = bits / 8;
    // Passing this test also means blockAlign is not 0, which the division below needs, and that
    // it equals the bytes the loop reads per frame.
    if (blockAlign != channels * bytesPerSample)
        return fail("block align " + std::to_string(blockAlign) + " does not match " +
                    std::to_string(channels) + " channels of " + std::to_string(bits) + " bits");

    // 10 bytes of 16-bit stereo make 2 frames; the last 2 bytes are ignored.
    const size_t frames = dataSize / blockAlign;
    std::vector<float> samples(frames * channels);
    const uint8_t* p = data;
    for (float& s : samples) {
        switch (bits) {
            case 8:
                // 8-bit samples are unsigned with silence at 128: 0 becomes -1 and 255 about
                // 0.992.
                s = (static_cast<int>(p[0]) - 128) / 128.0f;
                break;
            case 16:
                // The cast restores the sign: 0xC000 is -16384, which gives -0.5.
                s = static_cast<int16_t>(U16(p)) / 32768.0f;
                break;
            case 24: {
                // Three bytes, sign-extended through the top byte.
                int32_t v = static_cast<int32_t>(
                                static_cast<uint32_t>(p[0] | (p[1] << 8) | (p[2] << 16)) << 8) >>
                            8;
                // The divisor is 2^23: bytes 00 00 C0 make -4194304, which gives -0.5.
                s = v / 8388608.0f;
                break;
            }
            // Only 32-bit samples get here, as the format test admits no other width; flt tells
            // float from integer.
            default:
                if (flt) {
                    uint32_t u = U32(p);
                    // Copies the bit pattern, where a cast would convert the number. Values beyond
                    // -1..1 are kept as they are.
                    std::memcpy(&s, &u, sizeof s);
                } else {
                    s = static_cast<float>(static_cast<int32_t>(U32(p)) / 2147483648.0);
                }
        }
        p += bytesPerSample;
    }
    return AudioClipPtr(new AudioClip(name, std::move(samples), channels, static_cast<int>(rate)));
}

}  // namespace engine
