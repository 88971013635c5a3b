// The mixer: one headless frame (735 stereo frames at 44100) of sixteen looping voices at
// assorted pitches, as the null device mixes it each frame; the same with the game's limiter on
// and the voices panned (compare the two: the limiter's share of a frame); the game's sound
// service starting an effect (muting switch read included) against a bare free voice; and
// synthesising every effect, as the game does once at load.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/prefs/player_prefs.h"
#include "game/feedback/game_sound.h"
#include "game/feedback/sfx_synth.h"

namespace {

constexpr int VOICES = 16;
constexpr int FRAME = 735;

void BM_MixSixteenVoices(benchmark::State& state) {
    engine::Log::SetQuiet(true);
    engine::Engine::Reset();
    engine::AudioClip::Tone tone;
    tone.duration = 1.0f;
    auto clip = engine::AudioClip::CreateTone("hum", tone);
    for (int i = 0; i < VOICES; ++i) {
        auto* go = engine::GameObject::Create("speaker");
        auto* s = go->AddComponent<engine::AudioSource>();
        s->clip = clip;
        s->loop = true;
        s->pitch = 0.5f + 0.1f * i;
        s->Play();
    }
    std::vector<float> out(2 * FRAME);
    for (auto _ : state) {
        engine::Audio::Mix(out.data(), FRAME);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["voices"] = engine::Audio::PlayingVoiceCount();
    state.SetItemsProcessed(state.iterations() * FRAME * VOICES);
    engine::Engine::Reset();
}
BENCHMARK(BM_MixSixteenVoices);

void BM_MixSixteenPannedVoicesLimited(benchmark::State& state) {
    engine::Log::SetQuiet(true);
    engine::Engine::Reset();
    engine::Audio::SetLimiter(true);
    engine::AudioClip::Tone tone;
    tone.duration = 1.0f;
    auto clip = engine::AudioClip::CreateTone("hum", tone);
    for (int i = 0; i < VOICES; ++i)
        engine::Audio::PlayClip(clip, 1.0f, 0.5f + 0.1f * i, -1.0f + 2.0f * i / (VOICES - 1));
    std::vector<float> out(2 * FRAME);
    for (auto _ : state) {
        engine::Audio::Mix(out.data(), FRAME);
        benchmark::DoNotOptimize(out.data());
        // Free voices end; keep sixteen playing.
        if (engine::Audio::PlayingVoiceCount() < VOICES) {
            state.PauseTiming();
            engine::Engine::Reset();
            engine::Audio::SetLimiter(true);
            for (int i = 0; i < VOICES; ++i)
                engine::Audio::PlayClip(clip, 1.0f, 0.5f + 0.1f * i,
                                        -1.0f + 2.0f * i / (VOICES - 1));
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations() * FRAME * VOICES);
    engine::Engine::Reset();
}
BENCHMARK(BM_MixSixteenPannedVoicesLimited);

// Starting one effect: a bare free voice, then through the sound service.
void StartEffects(benchmark::State& state, bool service) {
    engine::Log::SetQuiet(true);
    engine::Engine::Reset();
    engine::PlayerPrefs::SetDefaultFolder("");  // in memory
    if (service) game::GameSound::Start();
    const auto& clip = game::SfxBank::Get().clip(game::Sfx::Shot);
    const engine::Vector3 where(3, 0, 4);
    std::vector<float> out(2 * 64);
    int n = 0;
    for (auto _ : state) {
        if (service)
            benchmark::DoNotOptimize(game::GameSound::Play(game::Sfx::Shot, &where));
        else
            benchmark::DoNotOptimize(engine::Audio::PlayClip(clip, 1.0f));
        if (++n == 32) {
            state.PauseTiming();
            engine::Engine::Reset();
            if (service) game::GameSound::Start();
            n = 0;
            state.ResumeTiming();
        }
    }
    engine::Engine::Reset();
}
void BM_StartEffectBare(benchmark::State& state) {
    StartEffects(state, false);
}
void BM_StartEffectThroughService(benchmark::State& state) {
    StartEffects(state, true);
}
BENCHMARK(BM_StartEffectBare);
BENCHMARK(BM_StartEffectThroughService);

void BM_SynthesiseEveryEffect(benchmark::State& state) {
    for (auto _ : state)
        for (int i = 0; i < game::kSfxCount; ++i)
            benchmark::DoNotOptimize(game::SfxSynth::Render(static_cast<game::Sfx>(i)));
}
BENCHMARK(BM_SynthesiseEveryEffect)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
