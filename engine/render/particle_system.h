// ParticleSystem: emits camera-facing soft particles by rate and bursts from a cone or a sphere,
// moves them under gravity, and draws them alpha blended. Simulates on scaled time times
// simulationSpeed in the render phase (headless too), so an effect ends the same way with or
// without a window. Particles live in world space, so moving or detaching the emitter leaves the
// ones in flight where they are; a detached effect plays on until it ends, then does stopAction.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/vector3.h"
#include "engine/render/gradient.h"
#include "engine/render/renderer.h"

namespace engine {

class ParticleSystem : public Renderer {
    HUSHRUN_TYPE(ParticleSystem, Renderer)

public:
    struct Burst {
        float time = 0.0f;  // seconds into the cycle
        int count = 10;
        static void Describe(ClassBuilder<Burst>& b);
    };
    enum class ShapeType { Cone, Sphere };
    enum class StopAction { None, Disable, Destroy };

    float duration = 5.0f;  // one cycle
    bool loop = true;
    bool playOnAwake = true;
    float startDelay = 0.0f;
    float startLifetime = 5.0f;
    float startSpeed = 5.0f;
    float startSize = 1.0f;
    Color startColor = Color::white;
    float gravityModifier = 0.0f;  // times the physics gravity (0, -9.81, 0)
    float simulationSpeed = 1.0f;
    float rateOverTime = 10.0f;  // particles per second while emitting
    std::vector<Burst> bursts;
    ShapeType shape = ShapeType::Cone;
    float shapeAngle = 25.0f;  // cone half-angle, degrees, around the object's forward
    float shapeRadius = 1.0f;
    int maxParticles = 1000;
    // Multiplies the start colour over each particle's life (white, opaque when empty).
    Gradient colorOverLifetime;
    StopAction stopAction = StopAction::None;

    void Play();
    // Stops emitting; particles in flight live out their lifetimes.
    void Stop();
    // Stops and removes every particle at once.
    void Clear();
    // Emits `count` particles now.
    void Emit(int count);
    // Emitting, or particles still alive.
    bool isPlaying() const { return playing_ || !particles_.empty(); }
    bool isEmitting() const { return playing_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    float time() const { return cycleTime_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Advances by dt seconds of scaled time (the effects clock calls it).
    void Simulate(float dt);
    void AppendGeometry(DrawList& list, const Camera& camera) override;

    // Every module's settings; the simulation state is not authored.
    static void Describe(ClassBuilder<ParticleSystem>& b);

private:
    struct Particle {
        Vector3 position, velocity;
        float age, lifetime, size;
        Color color;
    };
    void EmitOne();
    std::vector<Particle> particles_;
    bool playing_ = false;
    bool endPending_ = false;  // played since the last stop action
    float cycleTime_ = 0.0f;
    float delayLeft_ = 0.0f;
    float emitCarry_ = 0.0f;
    size_t nextBurst_ = 0;
    uint32_t rng_ = 0x9E3779B9u;
};

}  // namespace engine
