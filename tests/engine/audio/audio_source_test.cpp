// Audio sources on the null device: clips end on the simulated clock, pitch and looping, one-shots,
// enabling and destruction, and the mixer's sums, resampling and clamping.
#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/audio_listener.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "support/engine_fixture.h"

namespace {

using namespace engine;

// One headless frame at 1/60 s is 735 output frames at 44100.
constexpr int FRAME = 735;

// Its length is in frames, so a stereo clip holds twice as many values. With all values equal,
// interpolating between neighbours changes nothing and the expected mix can be worked out by hand.
AudioClipPtr Constant(float value, int frames, int channels = 1, int rate = 44100) {
    return AudioClip::Create("constant", std::vector<float>(frames * channels, value), channels,
                             rate);
}

class AudioTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Run and Step without an argument then advance by one FRAME of output each, so clips
        // measured in FRAMEs end exactly on an engine frame.
        Engine::frameStep = 1.0 / 60.0;
    }
    // A source on an inactive object, so playOnAwake waits until the test has set it up.
    AudioSource* Source(AudioClipPtr clip, bool playOnAwake = false) {
        GameObject* go = GameObject::Create("speaker");
        go->SetActive(false);
        auto* s = go->AddComponent<AudioSource>();
        s->clip = std::move(clip);
        s->playOnAwake = playOnAwake;
        // Activation starts a playOnAwake source at once, so the clip and the flag must be set by
        // now.
        go->SetActive(true);
        return s;
    }
    // Mixes n stereo frames.
    static std::vector<float> MixFrames(int n) {
        // Output is interleaved: out[2 * i] is the left side of frame i and out[2 * i + 1] the
        // right. Mixing also moves the voices on, so a second call continues where the first
        // stopped.
        std::vector<float> out(2 * n);
        Audio::Mix(out.data(), n);
        return out;
    }
};

TEST_F(AudioTest, ClipStopsPlayingWhenItEndsAtAnyPitch) {
    struct Case {
        float pitch;
        int framesToEnd;
    };
    // A clip of ten headless frames.
    const Case cases[] = {{1.0f, 10}, {2.0f, 5}, {0.5f, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pitch);
        AudioSource* s = Source(Constant(0.1f, 10 * FRAME));
        s->pitch = c.pitch;
        s->Play();
        EXPECT_TRUE(s->isPlaying());
        // Stopping one frame short and then taking a single step pins the end to an exact frame.
        // At pitch 0.5 the 7350 clip frames pass at 367.5 per step, which takes 20 steps.
        Engine::Run(c.framesToEnd - 1);
        EXPECT_TRUE(s->isPlaying());
        Engine::Step();
        EXPECT_FALSE(s->isPlaying());
        EXPECT_EQ(s->time(), 0.0f);
    }
}

TEST_F(AudioTest, LoopingKeepsPlayingAndWrapsItsTime) {
    AudioSource* s = Source(Constant(0.1f, 4 * FRAME));
    s->loop = true;
    s->Play();
    Engine::Run(10);  // two and a half loops
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 2 * FRAME / 44100.0f, 1e-4);
    s->loop = false;  // the setting reaches the voice: it ends at the end of this loop
    // Playback stands two FRAMEs into a clip of four. One run brings it to three, still playing;
    // the next brings it to four, the end.
    Engine::Run(1);
    EXPECT_TRUE(s->isPlaying());
    Engine::Run(1);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, PlayOnAwakeStopOnDisableAndDestroy) {
    AudioSource* s = Source(Constant(0.1f, 100 * FRAME), true);
    EXPECT_TRUE(s->isPlaying());
    s->SetEnabled(false);
    EXPECT_FALSE(s->isPlaying());
    s->Play();
    EXPECT_FALSE(s->isPlaying()) << "a disabled source does not play";
    s->SetEnabled(true);
    EXPECT_TRUE(s->isPlaying()) << "playOnAwake plays again when re-enabled";
    s->gameObject()->SetActive(false);
    EXPECT_FALSE(s->isPlaying());
    s->gameObject()->SetActive(true);
    // Reactivating the object has started the source again through playOnAwake, so it is destroyed
    // while playing, and the count shows that its voice goes with it.
    DestroyImmediate(s);
    EXPECT_EQ(Audio::PlayingVoiceCount(), 0);
}

TEST_F(AudioTest, OneShotsPlayOverTheClipAndStopStopsBoth) {
    AudioSource* s = Source(Constant(0.2f, 2 * FRAME));
    // The second argument scales this one-shot alone: 0.3 * 0.5 adds 0.15 to the clip's 0.2 in the
    // mix below.
    s->PlayOneShot(Constant(0.3f, 4 * FRAME), 0.5f);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(s->time(), 0.0f) << "a one-shot is not the main clip";
    s->Play();
    auto out = MixFrames(1);
    EXPECT_FLOAT_EQ(out[0], 0.2f + 0.3f * 0.5f);
    // The clip lasts two FRAMEs and the one-shot four. Three more, on top of the single output
    // frame mixed above, end the first but not the second, which leaves one voice.
    Engine::Run(3);
    EXPECT_TRUE(s->isPlaying()) << "the one-shot outlasts the clip";
    EXPECT_EQ(Audio::PlayingVoiceCount(), 1);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(Audio::PlayingVoiceCount(), 0);
}

TEST_F(AudioTest, MixingSumsScalesAndClamps) {
    struct Case {
        float a, b, volumeA, listener;
        bool muteB;
        float expected;
    };
    // Source volume scales one clip before the sum, 0.3 * 0.5 + 0.4 = 0.55, and listener volume
    // scales everything, (0.3 + 0.4) * 0.5 = 0.35. The clamped rows would otherwise reach 1.5 and
    // -1.5.
    const Case cases[] = {
        {0.3f, 0.4f, 1.0f, 1.0f, false, 0.7f},     // plain sum
        {0.3f, 0.4f, 0.5f, 1.0f, false, 0.55f},    // source volume
        {0.3f, 0.4f, 1.0f, 0.5f, false, 0.35f},    // listener volume
        {0.3f, 0.4f, 1.0f, 1.0f, true, 0.3f},      // a muted source
        {0.8f, 0.7f, 1.0f, 1.0f, false, 1.0f},     // clamped above
        {-0.8f, -0.7f, 1.0f, 1.0f, false, -1.0f},  // and below
        {0.8f, 0.7f, 1.0f, 0.0f, false, 0.0f},     // global mute
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        AudioSource* a = Source(Constant(c.a, 100));
        AudioSource* b = Source(Constant(c.b, 100));
        a->volume = c.volumeA;
        b->mute = c.muteB;
        AudioListener::volume = c.listener;
        a->Play();
        b->Play();
        auto out = MixFrames(10);
        EXPECT_FLOAT_EQ(out[0], c.expected);
        // Index 19 is the right side of the tenth and last frame, so both sides and both ends of
        // the buffer are covered.
        EXPECT_FLOAT_EQ(out[19], c.expected);
        // Both sources still have 90 of their 100 frames to play. Without the reset they would
        // sound in the next case's mix as well.
        Engine::Reset();
    }
}

TEST_F(AudioTest, MutedSourcesStillAdvance) {
    AudioSource* s = Source(Constant(0.5f, 2 * FRAME));
    s->mute = true;
    // Silences the source a second way, through the listener; neither may stop its clock, so the
    // clip still ends after its two FRAMEs.
    AudioListener::volume = 0;
    s->Play();
    Engine::Run(2);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, PitchAndClipRateResampleByInterpolation) {
    // A ramp 0, 0.1, 0.2 ... at half the output rate, pitch 1: each clip frame spans two output
    // frames, the second halfway to the next.
    std::vector<float> ramp;
    for (int i = 0; i < 8; ++i) ramp.push_back(0.1f * i);
    AudioSource* s = Source(AudioClip::Create("ramp", ramp, 1, 22050));
    s->Play();
    auto out = MixFrames(6);
    const float expected[] = {0.0f, 0.05f, 0.1f, 0.15f, 0.2f, 0.25f};
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(out[2 * i], expected[i], 1e-6) << i;
        EXPECT_EQ(out[2 * i], out[2 * i + 1]) << "mono goes to both sides";
    }
    // Pitch 4 at half rate steps two clip frames per output frame.
    s->pitch = 4;
    // Six output frames at half a clip frame each left playback at clip frame 3. The step is now 4
    // * 22050 / 44100 = 2, so frames 3 and 5 are heard.
    out = MixFrames(2);
    EXPECT_NEAR(out[0], 0.3f, 1e-6);
    EXPECT_NEAR(out[2], 0.5f, 1e-6);
}

TEST_F(AudioTest, StereoClipsKeepTheirSides) {
    AudioSource* s = Source(AudioClip::Create("lr", {0.25f, -0.5f, 0.25f, -0.5f}, 2, 44100));
    s->Play();
    // The clip has two stereo frames, so the third frame mixed lies past its end. Mixing alone
    // finishes the voice, with no engine step.
    auto out = MixFrames(3);
    EXPECT_EQ(out[0], 0.25f);
    EXPECT_EQ(out[1], -0.5f);
    EXPECT_EQ(out[4], 0.0f) << "silence after the clip ends";
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, PlayWithoutAClipWarnsAndDoesNothing) {
    std::vector<std::string> warnings;
    Log::SetListener([&](LogLevel level, std::string_view, std::string_view message) {
        if (level == LogLevel::Warning) warnings.emplace_back(message);
    });
    AudioSource* s = Source(nullptr);
    s->Play();
    s->PlayOneShot(nullptr);
    // The listener holds a reference to the local vector, so it must be removed before the test
    // returns.
    Log::SetListener({});
    EXPECT_FALSE(s->isPlaying());
    // Comparing the whole list also checks the order and that no other warning was logged.
    EXPECT_EQ(warnings, (std::vector<std::string>{"Play on \"speaker\" without a clip",
                                                  "PlayOneShot on \"speaker\" without a clip"}));
}

TEST_F(AudioTest, MissingAudioDriverFailsWithALogLine) {
    std::vector<std::string> warnings;
    Log::SetListener([&](LogLevel level, std::string_view source, std::string_view message) {
        if (level == LogLevel::Warning && source == "Audio") warnings.emplace_back(message);
    });
    // SDL picks its audio driver by this variable, so a name it does not know makes opening fail
    // on any machine.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    EXPECT_FALSE(Audio::OpenDevice());
    // The environment belongs to the whole process; left set, the variable would make later
    // attempts to open a device fail too.
    unsetenv("SDL_AUDIODRIVER");
    Log::SetListener({});
    EXPECT_FALSE(Audio::IsDeviceOpen());
    ASSERT_EQ(warnings.size(), 1u);
    // rfind from position 0 tests for a prefix. What follows is the reason for the failure, which
    // the test leaves open.
    EXPECT_EQ(warnings[0].rfind("no audio device, sound is off: ", 0), 0u) << warnings[0];

    // The null device carries on.
    AudioSource* s = Source(Constant(0.1f, FRAME));
    s->Play();
    Engine::Step();
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, DummyDriverOpensAndCloses) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The result is kept so that the variable is cleared before the skip below can leave the test.
    bool opened = Audio::OpenDevice();
    unsetenv("SDL_AUDIODRIVER");
    if (!opened) GTEST_SKIP() << "this SDL has no dummy audio driver";
    EXPECT_TRUE(Audio::IsDeviceOpen());
    // The device may settle on a rate of its own, so only a positive one is expected while it is
    // open.
    EXPECT_GT(Audio::outputRate(), 0);
    Audio::CloseDevice();
    EXPECT_FALSE(Audio::IsDeviceOpen());
    // Closing brings back the null device's 44100, the rate that FRAME is based on.
    EXPECT_EQ(Audio::outputRate(), 44100);
}

}  // namespace
