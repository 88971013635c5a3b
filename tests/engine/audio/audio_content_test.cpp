// AudioSource read from content: its settings, and its clip as a WAV file path, a generated tone
// or null.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>

#include "engine/audio/audio_source.h"
#include "engine/core/content.h"
#include "support/engine_fixture.h"
#include "support/field_round_trip.h"

namespace {

using namespace engine;
using content_support::CheckFieldCases;
using content_support::FieldErrors;

// Gives each test a content folder of its own, so clip paths resolve to files the test wrote
// itself. The process id in the folder's name keeps test processes running side by side apart.
class AudioContentTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        dir_ = std::filesystem::temp_directory_path() /
               ("hushrun-audio-content-" + std::to_string(::getpid()));
        // An ofstream does not create missing folders, so audio/ must exist before a test writes
        // into it.
        std::filesystem::create_directories(dir_ / "audio");
        Content::SetRoot(dir_.string());
    }
    void TearDown() override {
        // The content root is static and outlives the test. It goes back to the repository's
        // folder before this one is deleted, or later tests in the same process would look in a
        // folder that is gone.
        Content::SetRoot(HUSHRUN_SOURCE_DIR "/content");
        std::filesystem::remove_all(dir_);
        EngineTest::TearDown();
    }
    // A mono 16-bit WAV of `frames` silent frames at 8000 Hz.
    void WriteWav(const std::string& path, uint32_t frames) {
        // Binary mode keeps the platform from translating bytes that look like line ends.
        std::ofstream out(dir_ / path, std::ios::binary);
        // Writes the value's bytes as they lie in memory, which matches WAV order on a
        // little-endian host.
        auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
        auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
        out.write("RIFF", 4);
        // 36 is 4 bytes for "WAVE", 24 for the fmt chunk with its header and 8 for the data
        // header. With 4000 frames of 2 bytes the size is 8036.
        u32(36 + frames * 2);
        out.write("WAVEfmt ", 8);
        u32(16);
        u16(1);
        u16(1);
        u32(8000);
        u32(16000);
        u16(2);
        u16(16);
        out.write("data", 4);
        u32(frames * 2);
        for (uint32_t i = 0; i < frames; ++i) u16(0);
    }
    std::filesystem::path dir_;
};

TEST_F(AudioContentTest, SourceSettingsAndClips) {
    // Must come before the cases, as one of them loads this file: 4000 frames at 8000 Hz last 0.5
    // s.
    WriteWav("audio/step.wav", 4000);
    // Each case has a field, the JSON to read, the JSON expected back and a check on the
    // component. The two texts differ where writing normalises: 2 becomes 2.0, and a tone's
    // omitted settings appear with their defaults.
    CheckFieldCases<AudioSource>({
        {"volume", "0.5", "0.5", [](const AudioSource& s) { return s.volume == 0.5f; }},
        {"pitch", "2", "2.0", [](const AudioSource& s) { return s.pitch == 2.0f; }},
        {"loop", "true", "true", [](const AudioSource& s) { return s.loop; }},
        {"playOnAwake", "false", "false", [](const AudioSource& s) { return !s.playOnAwake; }},
        {"mute", "true", "true", [](const AudioSource& s) { return s.mute; }},
        {"clip", "\"audio/step.wav\"", "\"audio/step.wav\"",
         [](const AudioSource& s) {
             return s.clip && s.clip->frequency() == 8000 && s.clip->length() == 0.5f;
         }},
        {"clip",
         R"({"waveform": "Square", "frequency": 660, "duration": 0.25, "sampleRate": 8000})",
         R"({"waveform": "Square", "frequency": 660.0, "duration": 0.25, "amplitude": 0.5,
             "envelope": {"attack": 0.005, "decay": 0.0, "sustain": 1.0, "release": 0.01},
             "sampleRate": 8000, "seed": 1})",
         [](const AudioSource& s) { return s.clip && s.clip->samples() == 2000; }},
        {"clip", "null", "null", [](const AudioSource& s) { return !s.clip; }},
    });
}

TEST_F(AudioContentTest, BrokenClipsAreRefusedWithTheReason) {
    // The temporary stream closes at the end of this statement, so the file is complete before a
    // case reads it.
    std::ofstream(dir_ / "audio/bad.wav") << "not a wav";
    struct Case {
        const char* input;
        const char* part;  // of the one error
    };
    // The .mp3 path names no existing file either, yet its expected error is about the kind of
    // clip, not a dangling reference.
    const Case cases[] = {
        {"\"audio/none.wav\"", "dangling reference: there is no file 'audio/none.wav'"},
        {"\"audio/bad.wav\"", "cannot read the clip"},
        {"\"audio/step.mp3\"", "expected a clip"},
        {R"({"waveform": "Saw"})", "/fields/clip/waveform"},
        {R"({"duration": -1})", "a tone needs a duration from 0"},
        {"7", "expected a clip"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        auto errors = FieldErrors<AudioSource>("clip", c.input);
        // One mistake must give one error, and the assertion also guards errors[0] below.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(c.part), std::string::npos) << errors[0];
    }
}

}  // namespace
