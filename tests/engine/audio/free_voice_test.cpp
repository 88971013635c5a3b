// Free voices (no source behind them): their pan and gain, the listener's volume over them, and
// the output limiter that holds a pile of them under full scale and then lets go.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "support/engine_fixture.h"

namespace {

using engine::Audio;
using engine::AudioClip;

engine::AudioClipPtr Constant(float value, int frames) {
    return AudioClip::Create("dc", std::vector<float>(frames, value), 1, Audio::outputRate());
}

std::vector<float> Mix(int frames) {
    std::vector<float> out(static_cast<size_t>(frames) * 2);
    Audio::Mix(out.data(), frames);
    return out;
}

using FreeVoiceTest = testing_support::EngineTest;

TEST_F(FreeVoiceTest, PanKeepsPowerAndSidesAreSilentOpposite) {
    struct Case {
        float pan, left, right;
    };
    const float half = 0.5f;
    for (Case c : {Case{0, half, half}, Case{1, 0, half * std::sqrt(2.0f)},
                   Case{-1, half * std::sqrt(2.0f), 0}, Case{5, 0, half * std::sqrt(2.0f)}}) {
        SCOPED_TRACE(c.pan);
        engine::Engine::Reset();
        ASSERT_NE(Audio::PlayClip(Constant(half, 256), 1.0f, 1.0f, c.pan), 0u);
        const std::vector<float> out = Mix(16);
        EXPECT_NEAR(out[20], c.left, 1e-4f);
        EXPECT_NEAR(out[21], c.right, 1e-4f);
    }
}

TEST_F(FreeVoiceTest, ListenerVolumeScalesAndVoicesEnd) {
    engine::AudioListener::volume = 0.5f;
    Audio::PlayClip(Constant(0.4f, 100), 0.5f);
    EXPECT_EQ(Audio::PlayingVoiceCount(), 1);
    const std::vector<float> out = Mix(200);
    EXPECT_NEAR(out[10], 0.1f, 1e-5f);
    EXPECT_EQ(out[300], 0.0f);
    EXPECT_EQ(Audio::PlayingVoiceCount(), 0);
    EXPECT_EQ(Audio::PlayClip(nullptr, 1.0f), 0u);
}

TEST_F(FreeVoiceTest, LimiterHoldsPeaksThenRecovers) {
    Audio::SetLimiter(true);
    const int rate = Audio::outputRate();
    // A burst eight times full scale for a tenth of a second.
    for (int i = 0; i < 8; ++i) Audio::PlayClip(Constant(1.0f, rate / 10), 1.0f);
    std::vector<float> out = Mix(rate / 10);
    float peak = 0;
    for (float x : out) peak = std::max(peak, std::fabs(x));
    EXPECT_LE(peak, 0.891f);
    EXPECT_GT(peak, 0.85f);
    // A second later a quiet sound plays at its own level again.
    Mix(rate);
    Audio::PlayClip(Constant(0.2f, rate / 10), 1.0f);
    out = Mix(64);
    EXPECT_NEAR(out[100], 0.2f, 0.005f);
}

}  // namespace
