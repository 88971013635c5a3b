// Audio clips: generated tones, sample arrays, and WAV files of each supported layout, good and
// broken.
#include "engine/audio/audio_clip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

using engine::AudioClip;

// Every position checked here comes from the tone's own numbers: length = duration times sample
// rate, and with a period of 100 samples, a sample's index modulo 100 gives its place in the wave.
TEST(AudioClipTone, SineHasItsLengthPeriodAndEnvelope) {
    AudioClip::Tone tone;
    tone.frequency = 441;  // a period of exactly 100 samples at 44100
    tone.duration = 0.5f;
    tone.amplitude = 0.8f;
    // Attack, decay, sustain, release, the times in seconds. 0.01 s is 441 samples, so the level
    // rises over the first 441 samples, falls over the last 441, and stays at 1 in between.
    tone.envelope = {0.01f, 0.0f, 1.0f, 0.01f};
    auto clip = AudioClip::CreateTone("beep", tone);
    ASSERT_TRUE(clip);
    // 0.5 s at 44100 samples a second.
    EXPECT_EQ(clip->samples(), 22050);
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_EQ(clip->frequency(), 44100);
    EXPECT_FLOAT_EQ(clip->length(), 0.5f);
    // Mid-clip the envelope is 1: quarter periods hit the peaks and the zero crossings.
    EXPECT_NEAR(clip->Sample(10025, 0), 0.8f, 1e-4);
    // Sample 10000 starts a new period, so 10025, 10050 and 10075 lie a quarter, a half and three
    // quarters into it.
    EXPECT_NEAR(clip->Sample(10075, 0), -0.8f, 1e-4);
    EXPECT_NEAR(clip->Sample(10050, 0), 0.0f, 1e-4);
    // Attack: 0.01 s = 441 samples; a peak at sample 225 is just over half way up.
    EXPECT_NEAR(clip->Sample(225, 0), 0.8f * 225 / 441.0f, 1e-4);
    // The sine and the attack both start at 0, so this value can be compared exactly.
    EXPECT_EQ(clip->Sample(0, 0), 0.0f);
    // Release: the last sample is 1/44100 s before the end of a 0.01 s fade.
    EXPECT_NEAR(std::abs(clip->Sample(22049, 0)), 0.0f, 0.8f * (1.0f / 441));
}

TEST(AudioClipTone, SquareAndNoise) {
    AudioClip::Tone square;
    square.waveform = AudioClip::Waveform::Square;
    square.frequency = 441;
    square.amplitude = 0.5f;
    // Without attack or release the level is 1 from the first sample to the last, so samples equal
    // the amplitude with no tolerance.
    square.envelope = {0, 0, 1, 0};
    auto s = AudioClip::CreateTone("square", square);
    ASSERT_TRUE(s);
    // Sample 10 lies in the first half of the 100-sample period, which is high, and sample 60 in
    // the second half, which is low.
    EXPECT_EQ(s->Sample(10, 0), 0.5f);
    EXPECT_EQ(s->Sample(60, 0), -0.5f);

    AudioClip::Tone noise;
    noise.waveform = AudioClip::Waveform::Noise;
    noise.envelope = {0, 0, 1, 0};
    noise.amplitude = 1;
    auto a = AudioClip::CreateTone("noise", noise);
    auto b = AudioClip::CreateTone("noise", noise);
    // Only the seed changes, so a difference between a and c can come from nothing else.
    noise.seed = 99;
    auto c = AudioClip::CreateTone("noise", noise);
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(a->data(), b->data()) << "the same seed gives the same noise";
    EXPECT_NE(a->data(), c->data());
    // Each bound starts at the opposite end of the range, so the first sample replaces both.
    float lo = 1, hi = -1, sum = 0;
    for (float v : a->data()) {
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        sum += v;
    }
    EXPECT_GE(lo, -1.0f);
    EXPECT_LE(hi, 1.0f);
    // The noise must nearly fill its range and average out near 0. As a seed repeats its samples
    // exactly, these statistical bounds give the same result on every run.
    EXPECT_LT(lo, -0.9f);
    EXPECT_GT(hi, 0.9f);
    EXPECT_NEAR(sum / a->samples(), 0.0f, 0.05f);
}

TEST(AudioClipCreate, RejectsBadLayouts) {
    EXPECT_FALSE(AudioClip::Create("x", {0, 0, 0}, 2, 44100)) << "half a stereo frame";
    EXPECT_FALSE(AudioClip::Create("x", {0, 0}, 3, 44100));
    EXPECT_FALSE(AudioClip::Create("x", {0, 0}, 1, 0));
    auto ok = AudioClip::Create("x", {0.1f, 0.2f, 0.3f, 0.4f}, 2, 8000);
    ASSERT_TRUE(ok);
    // samples() counts frames, not values: four values in two channels make two frames.
    EXPECT_EQ(ok->samples(), 2);
    // Sample takes the frame, then the channel. Frame 1 of a stereo clip starts at value 1 * 2 =
    // 2, which is 0.3.
    EXPECT_EQ(ok->Sample(1, 0), 0.3f);
    EXPECT_EQ(ok->Sample(1, 1), 0.4f);
}

// A WAV file in memory, with fields that tests may break.
struct WavLayout {
    // 1 is integer PCM and 3 is 32-bit float. The cases below set these fields with designated
    // initializers, which C++ accepts only in declaration order, so moving a field breaks them.
    uint16_t format = 1;
    uint16_t channels = 1;
    uint32_t rate = 8000;
    uint16_t bits = 16;
    int blockAlign = -1;  // -1: the right one
    // Sample bytes exactly as they go into the file, low byte first for samples wider than one
    // byte.
    std::vector<uint8_t> data;
    bool withFormat = true;
    bool withData = true;
    bool oddChunkFirst = false;  // a LIST chunk of odd size before fmt (needs its pad byte)
    int dataSizeExtra = 0;       // added to the data chunk's declared size
};

// WAV numbers are little-endian, so the low byte goes first whatever the host's own order.
void Put16(std::vector<uint8_t>& b, uint16_t v) {
    b.push_back(v & 0xFF);
    b.push_back(v >> 8);
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back((v >> (8 * i)) & 0xFF);
}
// Writes four characters and no terminator, so an id must be exactly four long; "fmt " carries a
// space for that reason.
void PutId(std::vector<uint8_t>& b, const char* id) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(id[i]));
}

// Appends the chunks in file order and fills in the RIFF size last, when the total is known. It
// checks nothing, so a test can ask for a header that contradicts its data.
std::vector<uint8_t> MakeWav(const WavLayout& w) {
    std::vector<uint8_t> b;
    PutId(b, "RIFF");
    // Holds the place of the RIFF size, which is written over it at the end.
    Put32(b, 0);
    PutId(b, "WAVE");
    if (w.oddChunkFirst) {
        PutId(b, "LIST");
        // The declared size is 3 but four bytes follow: RIFF pads odd chunks to an even length and
        // leaves the pad out of the size. A reader that ignores this looks for fmt one byte too
        // early.
        Put32(b, 3);
        b.insert(b.end(), {'a', 'b', 'c', 0});
    }
    if (w.withFormat) {
        PutId(b, "fmt ");
        Put32(b, 16);
        Put16(b, w.format);
        Put16(b, w.channels);
        Put32(b, w.rate);
        Put32(b, w.rate * w.channels * w.bits / 8);
        // Bytes per frame: 2 for 16-bit mono, 4 for 16-bit stereo. Any value from 0 up replaces
        // the computed one.
        Put16(b, w.blockAlign >= 0 ? w.blockAlign : w.channels * w.bits / 8);
        Put16(b, w.bits);
    }
    if (w.withData) {
        PutId(b, "data");
        Put32(b, static_cast<uint32_t>(w.data.size() + w.dataSizeExtra));
        b.insert(b.end(), w.data.begin(), w.data.end());
    }
    // The RIFF size leaves out its own id and size field, 8 bytes. The buffer holds at least the
    // 12-byte header here, so the subtraction cannot wrap.
    uint32_t riff = static_cast<uint32_t>(b.size() - 8);
    std::memcpy(b.data() + 4, &riff, 4);
    return b;
}

// The cast keeps the two's complement bits: -32768 becomes 0x8000 and is stored as 00 80.
std::vector<uint8_t> Int16s(std::initializer_list<int16_t> values) {
    std::vector<uint8_t> b;
    for (int16_t v : values) Put16(b, static_cast<uint16_t>(v));
    return b;
}

TEST(AudioClipWav, ReadsEachSampleLayout) {
    float one = 0.25f;
    std::vector<uint8_t> floatBytes(4);
    std::memcpy(floatBytes.data(), &one, 4);
    struct Case {
        const char* name;
        WavLayout layout;
        int channels;
        std::vector<float> samples;
    };
    // Expected values are the integer over half its range. 8-bit samples are unsigned around 128,
    // so 255 gives 127/128 and 0 gives -1; the 24-bit bytes 00 00 40 are 0x400000, which over
    // 0x800000 is 0.5.
    const std::vector<Case> cases = {
        {"8-bit mono", {.bits = 8, .data = {128, 255, 0}}, 1, {0.0f, 127 / 128.0f, -1.0f}},
        {"8-bit stereo",
         {.channels = 2, .bits = 8, .data = {192, 64, 128, 128}},
         2,
         {0.5f, -0.5f, 0, 0}},
        {"16-bit mono", {.data = Int16s({0, 16384, -32768})}, 1, {0, 0.5f, -1.0f}},
        {"16-bit stereo, odd chunk before fmt",
         {.channels = 2, .data = Int16s({8192, -8192, 32767, 0}), .oddChunkFirst = true},
         2,
         {0.25f, -0.25f, 32767 / 32768.0f, 0}},
        {"24-bit mono",
         {.bits = 24, .data = {0x00, 0x00, 0x80, 0x00, 0x00, 0x40}},
         1,
         {-1.0f, 0.5f}},
        {"32-bit float", {.format = 3, .bits = 32, .data = floatBytes}, 1, {0.25f}},
        {"partial last frame dropped",
         {.channels = 2, .data = Int16s({16384, 16384, 5})},
         2,
         {0.5f, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto bytes = MakeWav(c.layout);
        std::string error;
        auto clip = AudioClip::ParseWav(bytes.data(), bytes.size(), "t.wav", error);
        ASSERT_TRUE(clip) << error;
        EXPECT_EQ(clip->channels(), c.channels);
        EXPECT_EQ(clip->frequency(), 8000);
        // Every expected value is a fraction over a power of two that a float holds exactly, so
        // whole vectors can be compared without a tolerance.
        EXPECT_EQ(clip->data(), c.samples);
    }
}

TEST(AudioClipWav, BrokenFilesSayWhatIsWrong) {
    struct Case {
        WavLayout layout;
        const char* error;
    };
    const std::vector<Case> cases = {
        {{.data = Int16s({1}), .withFormat = false}, "sfx.wav: no fmt chunk"},
        {{.data = {}, .withData = false}, "sfx.wav: no data chunk"},
        {{.data = Int16s({1, 2}), .dataSizeExtra = 100},
         "sfx.wav: chunk \"data\" declares 104 bytes but only 4 remain"},
        {{.format = 2, .bits = 4, .data = {1, 2}},
         "sfx.wav: unsupported sample format (format 2, 4 bits): only PCM 8, 16, 24, 32 bits or "
         "32-bit float"},
        {{.bits = 12, .data = {1, 2}},
         "sfx.wav: unsupported sample format (format 1, 12 bits): only PCM 8, 16, 24, 32 bits or "
         "32-bit float"},
        {{.channels = 3, .data = Int16s({1, 2, 3})}, "sfx.wav: 3 channels: only mono and stereo"},
        {{.rate = 0, .data = Int16s({1})}, "sfx.wav: sample rate 0"},
        {{.channels = 2, .blockAlign = 2, .data = Int16s({1, 2})},
         "sfx.wav: block align 2 does not match 2 channels of 16 bits"},
    };
    for (const Case& c : cases) {
        auto bytes = MakeWav(c.layout);
        std::string error;
        EXPECT_FALSE(AudioClip::ParseWav(bytes.data(), bytes.size(), "sfx.wav", error));
        // The whole message is compared, so its wording counts too, as does which problem is named
        // first.
        EXPECT_EQ(error, c.error);
    }
    std::string error;
    // With its terminator the text is 19 bytes, longer than the 12-byte RIFF/WAVE header, so it is
    // not simply too short to be a sound.
    const uint8_t text[] = "hello, not a sound";
    EXPECT_FALSE(AudioClip::ParseWav(text, sizeof text, "sfx.wav", error));
    EXPECT_EQ(error, "sfx.wav: not a WAV file (no RIFF/WAVE header)");
    // error still holds the previous message; the exact comparison passes only if each call
    // replaces it instead of appending.
    EXPECT_FALSE(AudioClip::LoadWav("/nonexistent/sfx.wav", error));
    EXPECT_EQ(error,
              "/nonexistent/sfx.wav: cannot read the sound file (cannot open: No such file or "
              "directory)");
    // A directory opens but cannot be read: an error, not a stream exception.
    EXPECT_FALSE(AudioClip::LoadWav("/tmp", error));
    EXPECT_EQ(error, "/tmp: cannot read the sound file (is a directory, not a file)");
}

}  // namespace
