// The game's own sound and rumble: the synthesised clips, one effect per game event, the sound
// and vibration switches, the limiter under a pile of effects, and positional panning.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "engine/input/gamepad.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/camera.h"
#include "game/feedback/game_events.h"
#include "game/feedback/game_sound.h"
#include "game/feedback/haptics.h"
#include "game/feedback/sfx_synth.h"
#include "support/engine_fixture.h"

namespace {

using engine::Audio;
using engine::Vector3;
using game::GameEvents;
using game::GameSound;
using game::Sfx;

// Raises game events by hand and checks what comes out as played effects, mixed samples and
// gamepad rumble. Events reach GameSound or Haptics once a test has called Start, so the fixture
// leaves that call to each test and stops both services in TearDown. Loudness is judged by pulling
// frames from Audio::Mix and measuring their absolute peak or the energy per channel. The mute
// switches live in PlayerPrefs, which the fixture clears before and after a test so that no stored
// switch leaks into the next. The synth and stick tests need no scene and run without the fixture.
float Peak(const std::vector<float>& s) {
    float p = 0;
    for (float x : s) p = std::max(p, std::fabs(x));
    return p;
}

// Mixes `frames` stereo frames and returns them.
std::vector<float> MixFrames(int frames) {
    // Samples are interleaved, left then right, so 4096 frames need 8192 floats.
    std::vector<float> out(static_cast<size_t>(frames) * 2);
    Audio::Mix(out.data(), frames);
    return out;
}

class GameSoundTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::PlayerPrefs::DeleteAll();
        engine::SceneManager::CreateScene("feedback");
        // The camera keeps its default place at the origin; the panning test measures its
        // positions from there.
        engine::GameObject* cam = engine::GameObject::Create("Main Camera");
        cam->tag = "MainCamera";
        cam->AddComponent<engine::Camera>();
    }
    void TearDown() override {
        GameSound::Stop();
        game::Haptics::Stop();
        engine::PlayerPrefs::DeleteAll();
        EngineTest::TearDown();
    }
};

TEST(SfxSynthTest, EveryEffectIsShortSmoothModerateAndRepeatable) {
    // The cast below relies on the Sfx values running from 0 to kSfxCount - 1 without gaps.
    for (int i = 0; i < game::kSfxCount; ++i) {
        const Sfx sfx = static_cast<Sfx>(i);
        SCOPED_TRACE(std::string(game::SfxName(sfx)));
        const std::vector<float> s = game::SfxSynth::Render(sfx);
        // Stops here on a short clip, because front() and back() below are undefined on an empty
        // vector.
        ASSERT_GT(s.size(), 1000u);
        EXPECT_LE(s.size() / static_cast<float>(game::SfxSynth::RATE), 1.5f);
        // Heard, but well under full scale so several stack without clipping.
        EXPECT_GT(Peak(s), 0.2f);
        EXPECT_LE(Peak(s), 0.61f);
        // No click at either end.
        EXPECT_LT(std::fabs(s.front()), 0.05f);
        EXPECT_LT(std::fabs(s.back()), 0.01f);
        // Compares sample by sample with no tolerance, so a synth that uses noise has to produce
        // the same noise on each render.
        EXPECT_EQ(s, game::SfxSynth::Render(sfx));
    }
}

TEST(SfxSynthTest, WavEncodingReadsBackThroughTheEngine) {
    const std::vector<float> s = game::SfxSynth::Render(Sfx::CoinPickup);
    const std::vector<uint8_t> wav = game::SfxSynth::EncodeWav(s);
    std::string error;
    auto clip = engine::AudioClip::ParseWav(wav.data(), wav.size(), "coin", error);
    // Fatal on failure, since the clip is dereferenced below; the parser's message is printed with
    // it.
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->frequency(), game::SfxSynth::RATE);
    ASSERT_EQ(clip->samples(), static_cast<int>(s.size()));
    // The round trip has to be close, not exact: 1/16000 is about two steps of a signed 16-bit
    // scale (1/32768 each).
    EXPECT_NEAR(clip->Sample(2000, 0), s[2000], 1.0f / 16000);
}

TEST_F(GameSoundTest, EachGameEventPlaysItsEffectOnce) {
    GameSound::Start();
    const Vector3 p(0, 0, 5);
    struct Case {
        const char* name;
        std::function<void()> raise;
        Sfx sfx;
    };
    const std::vector<Case> cases = {
        {"jump", [&] { GameEvents::Jumped.Invoke(p); }, Sfx::Jump},
        {"land", [&] { GameEvents::Landed.Invoke(p); }, Sfx::Land},
        {"climb", [&] { GameEvents::Climbed.Invoke(p); }, Sfx::Climb},
        {"strike", [&] { GameEvents::Struck.Invoke(p); }, Sfx::Strike},
        {"alert", [&] { GameEvents::GuardAlerted.Invoke(p); }, Sfx::GuardAlert},
        {"shot", [&] { GameEvents::Shot.Invoke(p); }, Sfx::Shot},
        {"ragdoll", [&] { GameEvents::RagdollFell.Invoke(p); }, Sfx::RagdollThud},
        {"coin", [&] { GameEvents::CoinPicked.Invoke(p); }, Sfx::CoinPickup},
        {"death", [&] { GameEvents::Died.Invoke(p); }, Sfx::Death},
        {"counter", [] { GameEvents::CoinArrived.Invoke(); }, Sfx::CoinArrive},
        {"button", [] { GameEvents::ButtonPressed.Invoke(); }, Sfx::Button},
        {"count-up", [] { GameEvents::CountTicked.Invoke(0.5f); }, Sfx::CountTick},
        {"fanfare", [] { GameEvents::Fanfare.Invoke(); }, Sfx::Fanfare},
    };
    int total = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Earlier cases may still be sounding, because nothing is mixed or stepped in between, so
        // the check below is relative to this count.
        const int voices = Audio::PlayingVoiceCount();
        c.raise();
        ++total;
        EXPECT_EQ(GameSound::PlayedCount(c.sfx), 1);
        // Together with the count above, this catches an event that also triggers a second effect:
        // if the jump played Land too, the total would be 2 after the first case instead of 1.
        EXPECT_EQ(GameSound::PlayedTotal(), total);
        EXPECT_EQ(Audio::PlayingVoiceCount(), voices + 1);
    }
}

TEST_F(GameSoundTest, SoundSwitchSilencesFromTheNextSoundOn) {
    GameSound::Start();
    GameEvents::Shot.Invoke(Vector3::zero);
    ASSERT_EQ(Audio::PlayingVoiceCount(), 1);
    // Written straight to the preferences, with no call to GameSound, so the service has to look
    // at the stored value again for later events.
    engine::PlayerPrefs::SetInt("kSoundMuted", 1);
    // What plays already finishes; nothing new starts, whatever the event.
    GameEvents::Shot.Invoke(Vector3::zero);
    GameEvents::ButtonPressed.Invoke();
    GameEvents::Fanfare.Invoke();
    GameEvents::CoinPicked.Invoke(Vector3::zero);
    EXPECT_EQ(Audio::PlayingVoiceCount(), 1);
    // Muted events are not counted as played either; the 1 is the shot from before the switch.
    EXPECT_EQ(GameSound::PlayedTotal(), 1);
    // A stored value other than 1 is "on", as the settings panel reads it.
    engine::PlayerPrefs::SetInt("kSoundMuted", 0);
    GameEvents::ButtonPressed.Invoke();
    EXPECT_EQ(GameSound::PlayedCount(Sfx::Button), 1);
}

TEST_F(GameSoundTest, StoppedServiceAndResetEngineHearNothing) {
    GameSound::Start();
    GameSound::Stop();
    GameEvents::Shot.Invoke(Vector3::zero);
    EXPECT_EQ(Audio::PlayingVoiceCount(), 0);
    GameSound::Start();
    // Stop is not called this time: the reset alone has to end the service and its subscriptions.
    engine::Engine::Reset();
    EXPECT_FALSE(GameSound::running());
    GameEvents::Shot.Invoke(Vector3::zero);
    EXPECT_EQ(Audio::PlayingVoiceCount(), 0);
}

TEST_F(GameSoundTest, TwentyEffectsAtOnceStayUnderFullScale) {
    // The loudest effects, twenty at once at full volume, all centred.
    const Sfx loud[] = {Sfx::Shot, Sfx::Strike, Sfx::Land, Sfx::RagdollThud, Sfx::Fanfare};
    auto startTwenty = [&] {
        // i % 5 cycles through the list, so twenty voices are four copies of each effect. Playing
        // through Audio directly keeps GameSound's own thinning of repeats out of the count.
        for (int i = 0; i < 20; ++i) Audio::PlayClip(game::SfxBank::Get().clip(loud[i % 5]), 1.0f);
    };
    // Without the limiter the sum reaches full scale and is cut there: that is clipping.
    startTwenty();
    EXPECT_GE(Peak(MixFrames(4096)), 1.0f);
    // Starts the second half from a fresh engine, so the first pile does not add to the one
    // measured next.
    engine::Engine::Reset();

    GameSound::Start();
    // The limiter has to be on as a result of GameSound::Start; nothing in this test switches it
    // on.
    ASSERT_TRUE(Audio::limiterEnabled());
    startTwenty();
    const std::vector<float> mixed = MixFrames(44100);
    std::printf("twenty effects at once: peak %.3f\n", Peak(mixed));
    EXPECT_LT(Peak(mixed), 0.9f);
    // Still loud: the limiter turns the pile down, it does not mute it.
    EXPECT_GT(Peak(mixed), 0.6f);
}

TEST_F(GameSoundTest, WorldSoundsPanToTheirSideAndFadeWithDistance) {
    GameSound::Start();
    // Left unset on purpose of the call: Spatialize has to write both outputs every time.
    float nearGain, nearPan, farGain, farPan, leftGain, leftPan;
    GameSound::Spatialize(Vector3(3, 0, 0), nearGain, nearPan);
    GameSound::Spatialize(Vector3(60, 0, 0), farGain, farPan);
    GameSound::Spatialize(Vector3(-3, 0, 0), leftGain, leftPan);
    EXPECT_FLOAT_EQ(nearGain, 1.0f);
    // At 60 units the gain has dropped to its floor, MIN_GAIN, so a distant sound is turned down
    // to that level and no further.
    EXPECT_NEAR(farGain, GameSound::MIN_GAIN, 1e-4f);
    EXPECT_GT(nearPan, 0.5f);
    EXPECT_LT(leftPan, -0.5f);

    // In the mix: a sound to the right is louder in the right channel.
    const Vector3 right(4, 0, 1);
    // The position goes in by pointer and has to outlive the call, hence the named local.
    ASSERT_TRUE(GameSound::Play(Sfx::Shot, &right));
    const std::vector<float> out = MixFrames(8000);
    double l = 0, r = 0;
    // Sums squared samples per channel, even indices left and odd indices right. The factor 4
    // below is in energy, which means roughly twice the amplitude on the right.
    for (size_t i = 0; i < out.size(); i += 2) {
        l += out[i] * out[i];
        r += out[i + 1] * out[i + 1];
    }
    EXPECT_GT(r, 4 * l);
}

TEST_F(GameSoundTest, ACoinShowerIsThinnedAndClimbsInPitch) {
    GameSound::Start();
    // Ten coins in the same frame make one bling, not ten stacked on top of each other.
    for (int i = 0; i < 10; ++i) GameEvents::CoinPicked.Invoke(Vector3::zero);
    // No frame has passed between the ten events, so the nine after the first are dropped, not
    // queued for later.
    EXPECT_EQ(GameSound::PlayedCount(Sfx::CoinPickup), 1);
    // Spread over frames, each coin is heard.
    for (int i = 0; i < 4; ++i) {
        // Three frames between coins are enough for the next one to be heard; with the first coin
        // above, four more make the 5 expected below.
        engine::Engine::Run(3);
        GameEvents::CoinPicked.Invoke(Vector3::zero);
    }
    EXPECT_EQ(GameSound::PlayedCount(Sfx::CoinPickup), 5);
}

TEST_F(GameSoundTest, RumbleFollowsTheVibrationSwitch) {
    game::Haptics::Start();
    // The first argument gives the virtual pad motors; without them Haptics sends nothing.
    engine::Gamepad::SetVirtual(true, engine::Vector2::zero);
    GameEvents::Struck.Invoke(Vector3::zero);
    GameEvents::Shot.Invoke(Vector3::zero);
    GameEvents::Landed.Invoke(Vector3::zero);
    GameEvents::Jumped.Invoke(Vector3::zero);  // no pulse for a jump
    // A reference to the live log, so the size checks further down see later pulses without
    // fetching it again.
    const auto& log = engine::Gamepad::rumbleLog();
    // Fatal because entries 0 to 2 are read next. Four events give three entries, as the jump adds
    // none.
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].milliseconds, game::Haptics::STRIKE.milliseconds);
    EXPECT_EQ(log[1].milliseconds, game::Haptics::SHOT.milliseconds);
    EXPECT_FLOAT_EQ(log[1].low, game::Haptics::SHOT.low);
    EXPECT_EQ(log[2].milliseconds, game::Haptics::LANDING.milliseconds);

    engine::PlayerPrefs::SetInt("kVibroMuted", 1);
    GameEvents::Struck.Invoke(Vector3::zero);
    GameEvents::Shot.Invoke(Vector3::zero);
    // The log stays as it was while muted, and the shot after unmuting adds just one entry, so the
    // suppressed pulses are not replayed.
    EXPECT_EQ(log.size(), 3u);
    engine::PlayerPrefs::SetInt("kVibroMuted", 0);
    GameEvents::Shot.Invoke(Vector3::zero);
    EXPECT_EQ(log.size(), 4u);
}

TEST_F(GameSoundTest, NoRumbleWithoutAPadWithMotors) {
    game::Haptics::Start();
    EXPECT_FALSE(game::Haptics::Send(game::Haptics::SHOT));  // no pad at all
    engine::Gamepad::SetVirtual(false, engine::Vector2::zero);
    EXPECT_FALSE(game::Haptics::Send(game::Haptics::SHOT));  // a pad without motors
    EXPECT_TRUE(engine::Gamepad::rumbleLog().empty());
}

TEST(GamepadTest, StickHasADeadZoneAndReachesFullDeflection) {
    // Both axes at 0.1 make a deflection of about 0.14, which has to read as exactly zero.
    engine::Gamepad::SetVirtual(true, {0.1f, 0.1f});
    EXPECT_EQ(engine::Gamepad::leftStick(), engine::Vector2::zero);
    engine::Gamepad::SetVirtualStick({0, 1});
    EXPECT_NEAR(engine::Gamepad::leftStick().y, 1.0f, 1e-5f);
    // The output is rescaled past the dead zone instead of jumping at its edge. The expected half
    // fits a dead zone of 0.22: (0.61 - 0.22) / (1 - 0.22) = 0.5.
    engine::Gamepad::SetVirtualStick({-0.61f, 0});
    EXPECT_NEAR(engine::Gamepad::leftStick().x, -0.5f, 1e-3f);
    // There is no fixture here to clean up, so the virtual pad is removed by hand before the next
    // test.
    engine::Gamepad::Reset();
    EXPECT_FALSE(engine::Gamepad::connected());
}

}  // namespace
