// The mixer: one headless frame (735 stereo frames at 44100) of sixteen looping voices at
// assorted pitches, as the null device mixes it each frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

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

}  // namespace

BENCHMARK_MAIN();
