// Corrupted WAV files: every mutant of a valid file reads as a clip or is refused with an error
// naming the file, never a read past the bytes it was given.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "support/mutations.h"

namespace {

using engine::AudioClip;

void Put(std::string& b, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// RIFF/WAVE with an odd-sized LIST chunk (and its pad byte), then fmt (plain or extensible),
// then data.
std::string Wav(uint16_t channels, uint16_t bits, bool extensible, size_t frames) {
    std::string b = "RIFF";
    Put(b, 0, 4);
    b += "WAVELIST";
    Put(b, 3, 4);
    b += std::string("abc\0", 4);
    b += "fmt ";
    Put(b, extensible ? 40 : 16, 4);
    Put(b, extensible ? 0xFFFE : (bits == 32 ? 3 : 1), 2);
    Put(b, channels, 2);
    Put(b, 22050, 4);
    Put(b, 22050u * channels * bits / 8, 4);
    Put(b, channels * bits / 8, 2);
    Put(b, bits, 2);
    if (extensible) {
        Put(b, 22, 2);    // extension size
        Put(b, bits, 2);  // valid bits
        Put(b, 3, 4);     // channel mask
        Put(b, 1, 2);     // the sub-format's first two bytes: PCM
        b += std::string(14, '\x01');
    }
    b += "data";
    Put(b, static_cast<uint32_t>(frames * channels * bits / 8), 4);
    for (size_t i = 0; i < frames * channels * bits / 8; ++i)
        b.push_back(static_cast<char>(i * 37));
    const uint32_t riff = static_cast<uint32_t>(b.size() - 8);
    std::memcpy(b.data() + 4, &riff, 4);
    return b;
}

TEST(WavMutations, EveryMutantReadsOrNamesTheFile) {
    const std::string files[] = {Wav(2, 16, false, 24), Wav(1, 24, true, 20), Wav(1, 32, false, 16),
                                 Wav(2, 8, false, 30)};
    int refused = 0, read = 0;
    for (const std::string& valid : files) {
        std::string error;
        ASSERT_TRUE(AudioClip::ParseWav(reinterpret_cast<const uint8_t*>(valid.data()),
                                        valid.size(), "sfx.wav", error))
            << error;
        auto mutants = mutations::ByteMutants(valid, 99, valid.size(), 60);
        // Chunk sizes are where a reader trusts the file most.
        for (size_t at : {size_t{16}, size_t{24}, size_t{48}, valid.size() - 1}) {
            for (uint32_t size : {0u, 1u, 15u, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
                std::string t = valid;
                if (at + 4 > t.size()) continue;
                std::memcpy(t.data() + at, &size, 4);
                mutants.push_back(
                    {t, "bytes " + std::to_string(at) + ".. set to " + std::to_string(size)});
            }
        }
        for (const auto& m : mutants) {
            // An exact-size copy, so a read past the end is a sanitizer report.
            std::vector<uint8_t> bytes(m.text.begin(), m.text.end());
            auto clip = AudioClip::ParseWav(bytes.data(), bytes.size(), "sfx.wav", error);
            if (clip) {
                ++read;
                EXPECT_TRUE(clip->channels() == 1 || clip->channels() == 2) << m.how;
                EXPECT_GT(clip->frequency(), 0) << m.how;
                EXPECT_LE(static_cast<size_t>(clip->samples()) * clip->channels(), bytes.size())
                    << m.how;
                continue;
            }
            ++refused;
            EXPECT_EQ(error.rfind("sfx.wav: ", 0), 0u) << m.how << ": " << error;
        }
    }
    EXPECT_GT(read, 0);
    EXPECT_GT(refused, 0);
}

}  // namespace
