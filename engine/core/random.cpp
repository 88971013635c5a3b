// xorshift128 generators: the global one behind Random and standalone RandomGenerator values.
#include "engine/core/random.h"

#include <chrono>
#include <cmath>

namespace engine {

void RandomGenerator::InitState(uint32_t seed) {
    // Spread the seed over the four words so nearby seeds give unrelated sequences.
    state.s0 = seed;
    state.s1 = state.s0 * 1812433253u + 1u;
    state.s2 = state.s1 * 1812433253u + 1u;
    state.s3 = state.s2 * 1812433253u + 1u;
}

void RandomGenerator::SetState(const RandomState& s) {
    if (s.s0 == 0 && s.s1 == 0 && s.s2 == 0 && s.s3 == 0) {
        InitState(0);
        return;
    }
    state = s;
}

uint32_t RandomGenerator::NextUInt() {
    uint32_t t = state.s0 ^ (state.s0 << 11);
    state.s0 = state.s1;
    state.s1 = state.s2;
    state.s2 = state.s3;
    state.s3 = state.s3 ^ (state.s3 >> 19) ^ t ^ (t >> 8);
    return state.s3;
}

float RandomGenerator::value() {
    // 23 bits over 2^23 - 1 steps, so 0 and 1 are both reachable and every step is exact.
    return static_cast<float>(NextUInt() & 0x7FFFFFu) / 8388607.0f;
}

float RandomGenerator::Range(float min, float max) {
    if (min > max) {
        float t = min;
        min = max;
        max = t;
    }
    float r = min + (max - min) * value();
    // Rounding in the sum could step just outside.
    return Mathf::Clamp(r, min, max);
}

int RandomGenerator::Range(int min, int max) {
    if (min == max) return min;
    // Spans up to 2^32 - 1 fit an unsigned word; the multiply-shift maps 32 bits onto it evenly.
    if (min < max) {
        uint32_t span = static_cast<uint32_t>(max) - static_cast<uint32_t>(min);
        uint32_t offset = static_cast<uint32_t>((uint64_t(NextUInt()) * span) >> 32);
        return static_cast<int>(static_cast<uint32_t>(min) + offset);
    }
    uint32_t span = static_cast<uint32_t>(min) - static_cast<uint32_t>(max);
    uint32_t offset = static_cast<uint32_t>((uint64_t(NextUInt()) * span) >> 32);
    return static_cast<int>(static_cast<uint32_t>(max) + 1u + offset);
}

Vector2 RandomGenerator::insideUnitCircle() {
    // sqrt keeps the density even across the disc instead of bunching at the centre.
    float angle = value() * 2.0f * Mathf::PI;
    float radius = std::sqrt(value());
    return {radius * std::cos(angle), radius * std::sin(angle)};
}

Vector3 RandomGenerator::onUnitSphere() {
    // Uniform height and longitude give a uniform surface (Archimedes).
    float z = Range(-1.0f, 1.0f);
    float angle = value() * 2.0f * Mathf::PI;
    float r = std::sqrt(Mathf::Max(0.0f, 1.0f - z * z));
    return {r * std::cos(angle), r * std::sin(angle), z};
}

Vector3 RandomGenerator::insideUnitSphere() {
    return onUnitSphere() * std::cbrt(value());
}

Quaternion RandomGenerator::rotation() {
    // Shoemake's uniform rotation from three uniform numbers.
    float u1 = value();
    float a = value() * 2.0f * Mathf::PI;
    float b = value() * 2.0f * Mathf::PI;
    float s1 = std::sqrt(1.0f - u1);
    float s2 = std::sqrt(u1);
    return Quaternion{s1 * std::sin(a), s1 * std::cos(a), s2 * std::sin(b), s2 * std::cos(b)}
        .normalized();
}

namespace {

RandomGenerator& Global() {
    static RandomGenerator generator(static_cast<uint32_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count()));
    return generator;
}

}  // namespace

void Random::InitState(uint32_t seed) {
    Global().InitState(seed);
}
Random::State Random::GetState() {
    return Global().GetState();
}
void Random::SetState(const State& s) {
    Global().SetState(s);
}
float Random::value() {
    return Global().value();
}
float Random::Range(float min, float max) {
    return Global().Range(min, max);
}
int Random::Range(int min, int max) {
    return Global().Range(min, max);
}
Vector2 Random::insideUnitCircle() {
    return Global().insideUnitCircle();
}
Vector3 Random::insideUnitSphere() {
    return Global().insideUnitSphere();
}
Vector3 Random::onUnitSphere() {
    return Global().onUnitSphere();
}
Quaternion Random::rotation() {
    return Global().rotation();
}
Quaternion Random::rotationUniform() {
    return Global().rotation();
}

}  // namespace engine
