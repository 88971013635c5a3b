// The effects clock: a subsystem that, in the render phase and headless too, advances particle
// systems and trails on scaled time and retires debug lines. Registered on first use.
#pragma once

namespace engine {

class ParticleSystem;
class TrailRenderer;

struct Effects {
    // Runs before the render system draws.
    static constexpr int PRIORITY = 900;
    static void EnsureRegistered();
    static void Add(ParticleSystem* p);
    static void Remove(ParticleSystem* p);
    static void Add(TrailRenderer* t);
    static void Remove(TrailRenderer* t);
    // One advance of every effect by the frame's scaled step (what the render phase does).
    static void Advance();
};

}  // namespace engine
