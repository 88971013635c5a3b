// Mathf's longer pieces: list min/max, the smooth damp spring, gradient noise, powers of two.
#include "engine/core/mathf.h"

#include <array>
#include <cstdint>

namespace engine {

namespace {

template <typename T>
T ListMin(std::initializer_list<T> values) {
    // An empty list has no first element to start from, and dereferencing begin() would be
    // undefined.
    if (values.size() == 0) return T(0);
    T best = *values.begin();
    for (T v : values)
        if (v < best) best = v;
    return best;
}

template <typename T>
T ListMax(std::initializer_list<T> values) {
    if (values.size() == 0) return T(0);
    T best = *values.begin();
    for (T v : values)
        if (v > best) best = v;
    return best;
}

// A fixed shuffle of 0..255, doubled so lookups never wrap; built from a constant seed so the
// noise is the same on every run and machine.
constexpr std::array<uint8_t, 512> MakePermutation() {
    std::array<uint8_t, 256> p{};
    for (int i = 0; i < 256; ++i) p[i] = static_cast<uint8_t>(i);
    // The seed must not be zero, because the xorshift steps below turn zero into zero and the
    // shuffle would lose its variety.
    uint32_t state = 0x2545F491u;
    // Fisher-Yates from the top down: each slot swaps with one at or below it, so every value
    // 0..255 still appears exactly once.
    for (int i = 255; i > 0; --i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        int j = static_cast<int>(state % static_cast<uint32_t>(i + 1));
        uint8_t t = p[i];
        p[i] = p[j];
        p[j] = t;
    }
    std::array<uint8_t, 512> doubled{};
    // The largest index PerlinNoise forms is 255 + 255 + 1 = 511, the last entry here.
    for (int i = 0; i < 512; ++i) doubled[i] = p[i & 255];
    return doubled;
}

constexpr std::array<uint8_t, 512> PERM = MakePermutation();

// Rises from 0 to 1 with zero first and second derivatives at both ends, so neighbouring noise
// cells join without a crease. Fade(0.5) is 0.125 * 4 = 0.5.
float Fade(float t) {
    return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}

// Dot of one of eight gradient directions with the offset from the lattice corner.
float Gradient(int hash, float x, float y) {
    switch (hash & 7) {
        case 0:
            return x + y;
        case 1:
            return -x + y;
        case 2:
            return x - y;
        case 3:
            return -x - y;
        case 4:
            return x;
        case 5:
            return -x;
        case 6:
            return y;
        default:
            return -y;
    }
}

}  // namespace

float Mathf::Min(std::initializer_list<float> values) {
    return ListMin(values);
}
float Mathf::Max(std::initializer_list<float> values) {
    return ListMax(values);
}
int Mathf::Min(std::initializer_list<int> values) {
    return ListMin(values);
}
int Mathf::Max(std::initializer_list<int> values) {
    return ListMax(values);
}

float Mathf::SmoothDamp(float current, float target, float& velocity, float smoothTime,
                        float maxSpeed, float deltaTime) {
    // Keeps omega finite when smoothTime is zero or negative.
    smoothTime = Max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float k = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTo = target;
    float maxChange = maxSpeed * smoothTime;
    // Caps speed by capping distance: maxSpeed 10 with smoothTime 0.5 chases a point at most 5
    // away. The aim moves to match, which is why originalTo was saved first.
    change = Clamp(change, -maxChange, maxChange);
    target = current - change;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * k;
    float output = target + (change + temp) * k;
    // Never overshoot the real target, even when the speed cap moved the aim.
    if ((originalTo - current > 0.0f) == (output > originalTo)) {
        output = originalTo;
        // Leftover velocity would carry the next call past the target.
        velocity = 0.0f;
    }
    return output;
}

float Mathf::PerlinNoise(float x, float y) {
    float fx = std::floor(x);
    float fy = std::floor(y);
    // Flooring before the cast keeps negatives continuous: x = -0.25 gives cell -1, which masks to
    // 255, and offset 0.75. The mask makes the pattern repeat every 256 units.
    int xi = static_cast<int>(fx) & 255;
    int yi = static_cast<int>(fy) & 255;
    x -= fx;
    y -= fy;
    float u = Fade(x);
    float v = Fade(y);
    // Hashes the cell's four corners, first letter for the x side and second for y. xi + 1 may
    // reach 256, which reads the same entry as 0, so the pattern tiles without a seam.
    int aa = PERM[PERM[xi] + yi];
    int ab = PERM[PERM[xi] + yi + 1];
    int ba = PERM[PERM[xi + 1] + yi];
    int bb = PERM[PERM[xi + 1] + yi + 1];
    // Each gradient takes the offset from its own corner, hence the - 1.0f on the far sides.
    // Blends along x first, then along y.
    float bottom = LerpUnclamped(Gradient(aa, x, y), Gradient(ba, x - 1.0f, y), u);
    float top = LerpUnclamped(Gradient(ab, x, y - 1.0f), Gradient(bb, x - 1.0f, y - 1.0f), u);
    float n = LerpUnclamped(bottom, top, v);
    return 0.5f + 0.5f * n;
}

int Mathf::NextPowerOfTwo(int value) {
    if (value < 1) return 0;
    // Subtracting one first lets exact powers map to themselves: 8 becomes 7 and returns to 8,
    // while 9 becomes 8, fills to 15 and gives 16.
    uint32_t v = static_cast<uint32_t>(value) - 1u;
    v |= v >> 1;
    v |= v >> 2;
    v |= v >> 4;
    v |= v >> 8;
    v |= v >> 16;
    return static_cast<int>(v + 1u);
}

int Mathf::ClosestPowerOfTwo(int value) {
    if (value < 1) return 0;
    int next = NextPowerOfTwo(value);
    int prev = next >> 1;
    // Only value 1 gets here with next = 1, which has no smaller integer power.
    if (prev == 0) return next;
    // For 6 the distances to 8 and 4 are both 2, so 8 wins; for 5 they are 3 and 1, so 4 wins.
    return (next - value) <= (value - prev) ? next : prev;
}

}  // namespace engine
