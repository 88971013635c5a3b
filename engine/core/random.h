// Random numbers: the game's one global generator (Random) and standalone ones (RandomGenerator).
#pragma once

#include <cstdint>

#include "engine/core/quaternion.h"
#include "engine/core/vector2.h"
#include "engine/core/vector3.h"

namespace engine {

// xorshift128; never all zero.
struct RandomState {
    uint32_t s0 = 0, s1 = 0, s2 = 0, s3 = 0;
};

// A generator with its own state, for code whose sequence must not depend on anyone else's draws.
class RandomGenerator {
public:
    explicit RandomGenerator(uint32_t seed) { InitState(seed); }

    // Same seed, same sequence.
    void InitState(uint32_t seed);
    RandomState GetState() const { return state; }
    // A state of all zeros would stick at zero forever, so it is replaced by the seed-0 state.
    void SetState(const RandomState& s);

    // Next raw 32 bits.
    uint32_t NextUInt();
    // In [0, 1]; both ends can come up.
    float value();
    // In [min, max], both inclusive; the arguments are swapped when min > max.
    float Range(float min, float max);
    // In [min, max); min when they are equal. When min > max the result is in (max, min], so
    // Range(10, 0) gives 1..10.
    int Range(int min, int max);
    // Uniform over the unit disc / ball, and over the sphere's surface.
    Vector2 insideUnitCircle();
    Vector3 insideUnitSphere();
    Vector3 onUnitSphere();
    // Uniform over all rotations.
    Quaternion rotation();

private:
    RandomState state;
};

// The global generator, seeded from the clock at start-up; InitState(seed) makes runs repeat.
class Random {
public:
    using State = RandomState;

    static void InitState(uint32_t seed);
    // Save and restore the sequence, e.g. to draw without disturbing it.
    static State GetState();
    static void SetState(const State& s);

    static float value();
    // See RandomGenerator::Range for the bounds.
    static float Range(float min, float max);
    static int Range(int min, int max);
    static Vector2 insideUnitCircle();
    static Vector3 insideUnitSphere();
    static Vector3 onUnitSphere();
    // Both are uniform over all rotations here.
    static Quaternion rotation();
    static Quaternion rotationUniform();
};

}  // namespace engine
