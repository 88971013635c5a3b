// Scalar maths for game code: clamps, interpolation, angles in degrees, springs and noise.
#pragma once

#include <cmath>
#include <initializer_list>
#include <limits>

namespace engine {

struct Mathf {
    static constexpr float PI = 3.14159265358979f;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    static constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();
    static constexpr float Deg2Rad = 0.017453292f;
    static constexpr float Rad2Deg = 57.29578f;
    // The smallest positive (denormal) float, not the machine epsilon.
    static constexpr float Epsilon = 1.401298e-45f;

    static float Abs(float f) { return std::fabs(f); }
    static int Abs(int v) { return v < 0 ? -v : v; }
    static float Min(float a, float b) { return a < b ? a : b; }
    static int Min(int a, int b) { return a < b ? a : b; }
    static float Max(float a, float b) { return a > b ? a : b; }
    static int Max(int a, int b) { return a > b ? a : b; }
    // An empty list gives 0.
    static float Min(std::initializer_list<float> values);
    static float Max(std::initializer_list<float> values);
    static int Min(std::initializer_list<int> values);
    static int Max(std::initializer_list<int> values);

    static float Sqrt(float f) { return std::sqrt(f); }
    static float Pow(float f, float p) { return std::pow(f, p); }
    static float Exp(float p) { return std::exp(p); }
    static float Log(float f) { return std::log(f); }
    static float Log(float f, float base) { return std::log(f) / std::log(base); }
    static float Log10(float f) { return std::log10(f); }
    // Trigonometry works in radians, as the C library does.
    static float Sin(float r) { return std::sin(r); }
    static float Cos(float r) { return std::cos(r); }
    static float Tan(float r) { return std::tan(r); }
    static float Asin(float f) { return std::asin(f); }
    static float Acos(float f) { return std::acos(f); }
    static float Atan(float f) { return std::atan(f); }
    static float Atan2(float y, float x) { return std::atan2(y, x); }

    static float Floor(float f) { return std::floor(f); }
    static float Ceil(float f) { return std::ceil(f); }
    static int FloorToInt(float f) { return static_cast<int>(std::floor(f)); }
    static int CeilToInt(float f) { return static_cast<int>(std::ceil(f)); }
    // Halves go to the even neighbour: 0.5 -> 0, 1.5 -> 2, 2.5 -> 2, -0.5 -> -0.
    static float Round(float f) { return RoundHalfEven(f); }
    static int RoundToInt(float f) { return static_cast<int>(RoundHalfEven(f)); }

    // +1 for zero.
    static float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }

    static float Clamp(float value, float min, float max) {
        if (value < min) return min;
        if (value > max) return max;
        return value;
    }
    static int Clamp(int value, int min, int max) {
        if (value < min) return min;
        if (value > max) return max;
        return value;
    }
    static float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

    static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // Where value sits between a and b, clamped to 0..1; 0 when a == b.
    static float InverseLerp(float a, float b, float value) {
        return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
    }

    // Wraps t into [0, length].
    static float Repeat(float t, float length) {
        return Clamp(t - std::floor(t / length) * length, 0.0f, length);
    }
    // Goes 0 -> length -> 0 as t runs over 2 * length.
    static float PingPong(float t, float length) {
        t = Repeat(t, length * 2.0f);
        return length - std::fabs(t - length);
    }
    // Shortest signed difference from current to target in degrees, in (-180, 180].
    static float DeltaAngle(float current, float target) {
        float delta = Repeat(target - current, 360.0f);
        if (delta > 180.0f) delta -= 360.0f;
        return delta;
    }
    // Lerp in degrees along the shortest way round; t is clamped.
    static float LerpAngle(float a, float b, float t) {
        float delta = Repeat(b - a, 360.0f);
        if (delta > 180.0f) delta -= 360.0f;
        return a + delta * Clamp01(t);
    }
    // Steps current towards target by at most maxDelta without passing it.
    static float MoveTowards(float current, float target, float maxDelta) {
        if (std::fabs(target - current) <= maxDelta) return target;
        return current + Sign(target - current) * maxDelta;
    }
    // MoveTowards for degrees, the shortest way round; lands exactly on target when close enough.
    static float MoveTowardsAngle(float current, float target, float maxDelta) {
        float delta = DeltaAngle(current, target);
        if (-maxDelta < delta && delta < maxDelta) return target;
        return MoveTowards(current, current + delta, maxDelta);
    }
    // Hermite ease between from and to; t is clamped.
    static float SmoothStep(float from, float to, float t) {
        t = Clamp01(t);
        t = -2.0f * t * t * t + 3.0f * t * t;
        return to * t + from * (1.0f - t);
    }

    // Critically damped spring towards target; velocity is carried between calls by the caller.
    // smoothTime is about the time to reach the target; speed is capped at maxSpeed.
    static float SmoothDamp(float current, float target, float& velocity, float smoothTime,
                            float maxSpeed, float deltaTime);
    // SmoothDamp for degrees, the shortest way round.
    static float SmoothDampAngle(float current, float target, float& velocity, float smoothTime,
                                 float maxSpeed, float deltaTime) {
        target = current + DeltaAngle(current, target);
        return SmoothDamp(current, target, velocity, smoothTime, maxSpeed, deltaTime);
    }

    // Equal within a millionth of the larger magnitude (or a few denormals near zero).
    static bool Approximately(float a, float b) {
        return std::fabs(b - a) < Max(1e-6f * Max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
    }

    // Deterministic 2D gradient noise, about 0..1 (it may stray slightly outside); 0.5 on
    // every integer lattice point.
    static float PerlinNoise(float x, float y);

    // Zero and negatives are not powers of two.
    static bool IsPowerOfTwo(int value) { return value > 0 && (value & (value - 1)) == 0; }
    // Smallest power of two >= value; 0 for values below 1.
    static int NextPowerOfTwo(int value);
    // Nearest power of two, ties going up; 0 for values below 1.
    static int ClosestPowerOfTwo(int value);

private:
    // nearbyint follows the current rounding mode, which the engine never changes from
    // nearest-even.
    static float RoundHalfEven(float f) { return std::nearbyint(f); }
};

}  // namespace engine
