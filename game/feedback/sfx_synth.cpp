// The effects' recipes. Everything is built from a small kit: oscillators with a pitch glide,
// seeded noise, one-pole filters, exponential decays and a soft saturator. Attacks are a few
// milliseconds and every clip fades to silence, so nothing clicks; no square waves, so nothing
// buzzes.
#include "game/feedback/sfx_synth.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

namespace game {

namespace {

constexpr float PI = 3.14159265358979f;
constexpr float SR = static_cast<float>(SfxSynth::RATE);

int Frames(float seconds) {
    return static_cast<int>(std::lround(seconds * SR));
}

// A small xorshift generator: the same seed gives the same noise everywhere.
struct Noise {
    uint32_t state;
    explicit Noise(uint32_t seed) : state(seed ? seed : 1) {}
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }
};

struct LowPass {
    float a, y = 0;
    explicit LowPass(float cutoff) : a(1.0f - std::exp(-2.0f * PI * cutoff / SR)) {}
    float operator()(float x) { return y += a * (x - y); }
};

struct HighPass {
    LowPass low;
    explicit HighPass(float cutoff) : low(cutoff) {}
    float operator()(float x) { return x - low(x); }
};

// A quick rise (a few ms, so no click) then an exponential fall with time constant `decay`.
float Env(float t, float attack, float decay) {
    if (t < 0) return 0;
    const float rise = attack > 0 ? std::min(1.0f, t / attack) : 1.0f;
    return rise * std::exp(-std::max(0.0f, t - attack) / decay);
}

float Triangle(float phase) {
    const float p = phase - std::floor(phase);
    return 4.0f * std::fabs(p - 0.5f) - 1.0f;
}

float SoftClip(float x) {
    return std::tanh(x);
}

// Adds a sine (or triangle) whose pitch glides exponentially from f0 to f1 over `glide` seconds.
void AddTone(std::vector<float>& out, float start, float length, float f0, float f1, float glide,
             float gain, float attack, float decay, bool triangle = false, float vibrato = 0) {
    const int first = Frames(start);
    const int n = Frames(length);
    double phase = 0;
    for (int i = 0; i < n && first + i < static_cast<int>(out.size()); ++i) {
        const float t = i / SR;
        const float k = glide > 0 ? std::min(1.0f, t / glide) : 1.0f;
        float f = f0 * std::pow(f1 / f0, k);
        if (vibrato > 0) f *= 1.0f + vibrato * std::sin(2 * PI * 5.5f * t) * std::min(1.0f, t * 4);
        phase += f / SR;
        const float p = static_cast<float>(phase);
        const float w = triangle ? Triangle(p) : std::sin(2 * PI * p);
        out[first + i] += gain * Env(t, attack, decay) * w;
    }
}

// Adds noise through a low-pass (and optional high-pass) filter.
void AddNoise(std::vector<float>& out, float start, float length, float lowCut, float highCut,
              float gain, float attack, float decay, uint32_t seed) {
    Noise noise(seed);
    LowPass lp1(lowCut), lp2(lowCut);
    HighPass hp(highCut > 0 ? highCut : 1.0f);
    const int first = Frames(start);
    const int n = Frames(length);
    for (int i = 0; i < n && first + i < static_cast<int>(out.size()); ++i) {
        const float t = i / SR;
        float x = lp2(lp1(noise.Next()));
        if (highCut > 0) x = hp(x);
        out[first + i] += gain * Env(t, attack, decay) * x;
    }
}

// Scales to `peak`, saturating lightly first when `drive` > 0, and fades the last 8 ms.
void Finish(std::vector<float>& s, float peak, float drive = 0) {
    if (drive > 0)
        for (float& x : s) x = SoftClip(x * drive);
    float max = 0;
    for (float x : s) max = std::max(max, std::fabs(x));
    if (max > 0)
        for (float& x : s) x *= peak / max;
    const int fade = std::min<int>(Frames(0.008f), static_cast<int>(s.size()));
    for (int i = 0; i < fade; ++i) s[s.size() - 1 - i] *= static_cast<float>(i) / fade;
}

std::vector<float> Buffer(float seconds) {
    return std::vector<float>(Frames(seconds), 0.0f);
}

// Midi note to hertz.
float Note(int midi) {
    return 440.0f * std::pow(2.0f, (midi - 69) / 12.0f);
}

}  // namespace

std::string_view SfxName(Sfx sfx) {
    static constexpr std::array<std::string_view, kSfxCount> names = {
        "footstep", "jump",        "land",        "climb",  "strike",     "guard_alert", "shot",
        "ragdoll",  "coin_pickup", "coin_arrive", "button", "count_tick", "fanfare",     "death"};
    const int i = static_cast<int>(sfx);
    return i >= 0 && i < kSfxCount ? names[i] : "unknown";
}

std::vector<float> SfxSynth::Render(Sfx sfx) {
    std::vector<float> s;
    switch (sfx) {
        case Sfx::Footstep:
            // A soft heel thump under a short scuff of dull noise.
            s = Buffer(0.09f);
            AddTone(s, 0, 0.09f, 110, 70, 0.05f, 0.8f, 0.002f, 0.018f);
            AddNoise(s, 0, 0.09f, 1800, 200, 1.6f, 0.001f, 0.014f, 7);
            Finish(s, PEAK * 0.7f);
            break;
        case Sfx::Jump:
            // An upward swish: a rising triangle glide over airy noise.
            s = Buffer(0.22f);
            AddTone(s, 0, 0.22f, 260, 620, 0.16f, 0.6f, 0.01f, 0.07f, true);
            AddNoise(s, 0, 0.22f, 5000, 900, 0.9f, 0.03f, 0.05f, 11);
            Finish(s, PEAK * 0.8f);
            break;
        case Sfx::Land:
            // A padded thump: a falling low sine and a burst of dark noise.
            s = Buffer(0.2f);
            AddTone(s, 0, 0.2f, 140, 48, 0.09f, 1.0f, 0.002f, 0.05f);
            AddNoise(s, 0, 0.2f, 900, 60, 1.8f, 0.001f, 0.03f, 13);
            Finish(s, PEAK, 1.3f);
            break;
        case Sfx::Climb:
            // Two hand grabs on the wall, the second a touch higher.
            s = Buffer(0.2f);
            AddNoise(s, 0, 0.08f, 2600, 400, 1.4f, 0.002f, 0.02f, 17);
            AddTone(s, 0, 0.06f, 300, 180, 0.05f, 0.35f, 0.002f, 0.02f);
            AddNoise(s, 0.09f, 0.1f, 3200, 500, 1.2f, 0.002f, 0.02f, 19);
            AddTone(s, 0.09f, 0.06f, 360, 210, 0.05f, 0.3f, 0.002f, 0.02f);
            Finish(s, PEAK * 0.75f);
            break;
        case Sfx::Strike:
            // A quick whoosh into a punchy body hit.
            s = Buffer(0.26f);
            AddNoise(s, 0, 0.06f, 6000, 1500, 0.7f, 0.02f, 0.015f, 23);
            AddTone(s, 0.045f, 0.21f, 180, 55, 0.08f, 1.2f, 0.001f, 0.06f);
            AddNoise(s, 0.045f, 0.12f, 2500, 120, 1.5f, 0.001f, 0.025f, 29);
            Finish(s, PEAK * 1.1f, 1.6f);
            break;
        case Sfx::GuardAlert:
            // The guard's "!": two quick rising notes, a fifth apart.
            s = Buffer(0.26f);
            AddTone(s, 0, 0.11f, Note(76), Note(76), 0, 0.6f, 0.004f, 0.06f, true);
            AddTone(s, 0, 0.11f, Note(88), Note(88), 0, 0.12f, 0.004f, 0.04f);
            AddTone(s, 0.09f, 0.17f, Note(83), Note(83), 0, 0.7f, 0.004f, 0.08f, true);
            AddTone(s, 0.09f, 0.17f, Note(95), Note(95), 0, 0.12f, 0.004f, 0.05f);
            Finish(s, PEAK * 0.9f);
            break;
        case Sfx::Shot:
            // A crack (bright noise, filtered so it is not harsh), a boom under it and a tail.
            s = Buffer(0.45f);
            AddNoise(s, 0, 0.05f, 7000, 600, 1.6f, 0.0005f, 0.008f, 31);
            AddTone(s, 0, 0.3f, 95, 45, 0.12f, 1.0f, 0.001f, 0.07f);
            AddNoise(s, 0.005f, 0.44f, 1400, 80, 0.9f, 0.002f, 0.11f, 37);
            Finish(s, PEAK * 1.2f, 1.8f);
            break;
        case Sfx::RagdollThud:
            // A body falling: a dull low thump and a softer bounce after it.
            s = Buffer(0.32f);
            AddTone(s, 0, 0.2f, 90, 42, 0.1f, 1.0f, 0.002f, 0.06f);
            AddNoise(s, 0, 0.15f, 600, 40, 1.6f, 0.002f, 0.04f, 41);
            AddTone(s, 0.16f, 0.16f, 80, 45, 0.08f, 0.4f, 0.002f, 0.04f);
            AddNoise(s, 0.16f, 0.12f, 500, 40, 0.6f, 0.002f, 0.03f, 43);
            Finish(s, PEAK, 1.2f);
            break;
        case Sfx::CoinPickup:
            // The coin's "bling": a bell pair, the second note a fourth higher.
            s = Buffer(0.3f);
            AddTone(s, 0, 0.08f, Note(88), Note(88), 0, 0.6f, 0.002f, 0.05f);
            AddTone(s, 0, 0.08f, Note(100), Note(100), 0, 0.12f, 0.002f, 0.03f);
            AddTone(s, 0.06f, 0.24f, Note(93), Note(93), 0, 0.7f, 0.002f, 0.09f);
            AddTone(s, 0.06f, 0.24f, Note(105), Note(105), 0, 0.1f, 0.002f, 0.04f);
            Finish(s, PEAK * 0.7f);
            break;
        case Sfx::CoinArrive:
            // A tiny bright tick as a coin lands in the counter.
            s = Buffer(0.09f);
            AddTone(s, 0, 0.09f, Note(96), Note(96), 0, 0.7f, 0.001f, 0.025f);
            AddTone(s, 0, 0.09f, Note(103), Note(103), 0, 0.2f, 0.001f, 0.015f);
            Finish(s, PEAK * 0.5f);
            break;
        case Sfx::Button:
            // A soft rounded pop.
            s = Buffer(0.07f);
            AddTone(s, 0, 0.07f, 880, 440, 0.03f, 1.0f, 0.001f, 0.018f);
            AddNoise(s, 0, 0.02f, 4000, 800, 0.15f, 0.0005f, 0.004f, 47);
            Finish(s, PEAK * 0.6f);
            break;
        case Sfx::CountTick:
            // The results count-up: a short blip, pitched up as the count goes on.
            s = Buffer(0.05f);
            AddTone(s, 0, 0.05f, Note(84), Note(84), 0, 1.0f, 0.001f, 0.015f, true);
            Finish(s, PEAK * 0.45f);
            break;
        case Sfx::Fanfare: {
            // A bright major arpeggio up to a held chord with a little vibrato.
            s = Buffer(1.3f);
            const int notes[] = {72, 76, 79};
            for (int i = 0; i < 3; ++i) {
                const float at = i * 0.11f;
                AddTone(s, at, 0.2f, Note(notes[i]), Note(notes[i]), 0, 0.5f, 0.004f, 0.09f, true);
                AddTone(s, at, 0.2f, Note(notes[i] + 12), Note(notes[i] + 12), 0, 0.12f, 0.004f,
                        0.06f);
            }
            for (int n : {72, 76, 79, 84}) {
                AddTone(s, 0.33f, 0.97f, Note(n), Note(n), 0, 0.32f, 0.01f, 0.35f, true, 0.006f);
                AddTone(s, 0.33f, 0.97f, Note(n + 12), Note(n + 12), 0, 0.06f, 0.01f, 0.25f);
            }
            Finish(s, PEAK * 1.1f);
            break;
        }
        case Sfx::Death:
            // A sad falling slide over two notes, with a low thud at the start.
            s = Buffer(0.9f);
            AddTone(s, 0, 0.35f, Note(67), Note(64), 0.3f, 0.55f, 0.01f, 0.25f, true, 0.01f);
            AddTone(s, 0.3f, 0.6f, Note(63), Note(55), 0.5f, 0.6f, 0.01f, 0.3f, true, 0.012f);
            AddTone(s, 0, 0.25f, 100, 45, 0.15f, 0.8f, 0.002f, 0.07f);
            Finish(s, PEAK);
            break;
        case Sfx::Count:
            break;
    }
    return s;
}

engine::AudioClipPtr SfxSynth::Make(Sfx sfx) {
    return engine::AudioClip::Create(std::string(SfxName(sfx)), Render(sfx), 1, RATE);
}

std::vector<uint8_t> SfxSynth::EncodeWav(const std::vector<float>& samples) {
    std::vector<uint8_t> out;
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&](uint16_t v) {
        out.push_back(static_cast<uint8_t>(v));
        out.push_back(static_cast<uint8_t>(v >> 8));
    };
    const uint32_t bytes = static_cast<uint32_t>(samples.size() * 2);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    u32(36 + bytes);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(RATE);
    u32(RATE * 2);
    u16(2);
    u16(16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    u32(bytes);
    for (float x : samples) {
        const auto v = static_cast<int16_t>(std::lround(std::clamp(x, -1.0f, 1.0f) * 32767.0f));
        u16(static_cast<uint16_t>(v));
    }
    return out;
}

bool SfxSynth::WriteAll(const std::string& dir, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    for (int i = 0; i < kSfxCount; ++i) {
        const Sfx sfx = static_cast<Sfx>(i);
        const std::string path = dir + "/" + std::string(SfxName(sfx)) + ".wav";
        const std::vector<uint8_t> wav = EncodeWav(Render(sfx));
        FILE* f = std::fopen(path.c_str(), "wb");
        if (!f || std::fwrite(wav.data(), 1, wav.size(), f) != wav.size()) {
            if (f) std::fclose(f);
            error = path + ": cannot write";
            return false;
        }
        std::fclose(f);
    }
    return true;
}

SfxBank::SfxBank() {
    for (int i = 0; i < kSfxCount; ++i) clips_[i] = SfxSynth::Make(static_cast<Sfx>(i));
}

const SfxBank& SfxBank::Get() {
    static const SfxBank bank;
    return bank;
}

}  // namespace game
