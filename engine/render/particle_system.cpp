// Particle emission, simulation and billboards.
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/class_description.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/effects.h"
#include "engine/render/texture.h"

namespace engine {

// Runs a particle effect from its first emission to its stop action. Play resets the cycle clock;
// each Simulate step then emits from bursts and rate, moves and ages the particles, drops the
// expired ones and, once nothing is left, carries out the stop action. EmitOne picks a start point
// and direction from the shape and copies the start settings into the particle, so later changes
// to them affect new particles only. AppendGeometry turns the survivors into quads facing the
// camera.
HUSHRUN_REGISTER_TYPE(ParticleSystem)

void ParticleSystem::Burst::Describe(ClassBuilder<Burst>& b) {
    b.Field("time", &Burst::time).Field("count", &Burst::count);
}

void ParticleSystem::Describe(ClassBuilder<ParticleSystem>& b) {
    using P = ParticleSystem;
    b.Enum<ShapeType>({{"Cone", ShapeType::Cone}, {"Sphere", ShapeType::Sphere}});
    b.Enum<StopAction>({{"None", StopAction::None},
                        {"Disable", StopAction::Disable},
                        {"Destroy", StopAction::Destroy}});
    // Main module.
    b.Field("duration", &P::duration).Field("loop", &P::loop).Field("playOnAwake", &P::playOnAwake);
    b.Field("startDelay", &P::startDelay).Field("startLifetime", &P::startLifetime);
    b.Field("startSpeed", &P::startSpeed).Field("startSize", &P::startSize);
    b.Field("startColor", &P::startColor).Field("gravityModifier", &P::gravityModifier);
    b.Field("simulationSpeed", &P::simulationSpeed).Field("maxParticles", &P::maxParticles);
    b.Field("stopAction", &P::stopAction);
    // Emission, shape and colour over lifetime.
    b.Field("rateOverTime", &P::rateOverTime).Field("bursts", &P::bursts);
    b.Field("shape", &P::shape).Field("shapeAngle", &P::shapeAngle);
    b.Field("shapeRadius", &P::shapeRadius);
    b.Field("colorOverLifetime", &P::colorOverLifetime);
}

namespace {
constexpr float GRAVITY = -9.81f;

// A soft round dot shared by every particle system.
Texture2D* ParticleTexture() {
    static Texture2D* tex = [] {
        const int n = 64;
        auto* t = new Texture2D(n, n);
        t->name = "particle";
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
                float d = std::sqrt(dx * dx + dy * dy);
                // Alpha falls off with the square of the distance left to the edge: halfway out a
                // is 0.5 and the alpha 63. The clamp keeps the corners, where d exceeds 1, fully
                // transparent.
                float a = Mathf::Clamp01(1.0f - d);
                t->SetPixel(x, y, Color32(255, 255, 255, static_cast<uint8_t>(a * a * 255)));
            }
        return t;
    }();
    return tex;
}
}  // namespace

void ParticleSystem::OnEnable() {
    Renderer::OnEnable();
    Effects::Add(this);
}

void ParticleSystem::OnDisable() {
    Renderer::OnDisable();
    Effects::Remove(this);
}

void ParticleSystem::Awake() {
    // A negative maxParticles cast straight to size_t would ask for an enormous reservation.
    particles_.reserve(static_cast<size_t>(std::max(0, maxParticles)));
    // Mixing in the instance id gives systems with different ids different random sequences.
    rng_ ^= static_cast<uint32_t>(GetInstanceID()) * 2654435761u;
    if (playOnAwake) Play();
}

void ParticleSystem::Play() {
    // Calling Play on a system that is emitting changes nothing; after Stop it starts a new cycle,
    // start delay included, and keeps the particles still in flight.
    if (playing_) return;
    playing_ = true;
    endPending_ = true;
    cycleTime_ = 0.0f;
    delayLeft_ = startDelay;
    emitCarry_ = 0.0f;
    nextBurst_ = 0;
}

void ParticleSystem::Stop() {
    playing_ = false;
}

void ParticleSystem::Clear() {
    // endPending_ stays set, so the stop action still follows on the next Simulate step that
    // advances time.
    playing_ = false;
    particles_.clear();
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
    // Particles over the cap are dropped, not queued for later.
    if (static_cast<int>(particles_.size()) >= maxParticles) return;
    auto rnd = [this] {
        // xorshift: cheap, and each system repeats the same effect run to run
        rng_ ^= rng_ << 13;
        rng_ ^= rng_ >> 17;
        rng_ ^= rng_ << 5;
        // The low 24 bits over 2^24 fit a float exactly, so the result is at least 0 and always
        // below 1.
        return static_cast<float>(rng_ & 0xFFFFFF) / static_cast<float>(0x1000000);
    };
    const Transform* t = transform();
    Vector3 dir, offset;
    if (shape == ShapeType::Sphere) {
        float z = rnd() * 2 - 1, a = rnd() * 2 * Mathf::PI, r = std::sqrt(1 - z * z);
        dir = {r * std::cos(a), r * std::sin(a), z};
        // The cube root spreads start points evenly through the volume: a draw of 0.125 lands at
        // half the radius, inside which lies an eighth of the sphere.
        offset = dir * (shapeRadius * std::cbrt(rnd()));
    } else {
        // The square root spreads points evenly over the disc. Direction and offset share a and
        // rr, so a particle starting at the rim leaves at the full shapeAngle and one at the
        // centre goes straight ahead.
        float a = rnd() * 2 * Mathf::PI, rr = std::sqrt(rnd());
        float spread = std::tan(Mathf::Clamp(shapeAngle, 0.0f, 89.0f) * Mathf::Deg2Rad);
        Vector3 local{std::cos(a) * rr * spread, std::sin(a) * rr * spread, 1.0f};
        dir = t->rotation() * local.normalized();
        offset = t->rotation() *
                 Vector3(std::cos(a) * rr * shapeRadius, std::sin(a) * rr * shapeRadius, 0.0f);
    }
    // The minimum lifetime keeps age / lifetime in AppendGeometry from dividing by zero.
    particles_.push_back({t->position() + offset, dir * startSpeed, 0.0f,
                          std::max(0.001f, startLifetime), startSize, startColor});
}

void ParticleSystem::Simulate(float dt) {
    dt *= simulationSpeed;
    if (dt <= 0.0f) return;
    if (playing_) {
        if (delayLeft_ > 0.0f) {
            delayLeft_ -= dt;
        } else {
            float before = cycleTime_;
            cycleTime_ += dt;
            // nextBurst_ only moves forward within a cycle, so bursts must be sorted by time; a
            // late one holds back those listed after it.
            for (; nextBurst_ < bursts.size() && bursts[nextBurst_].time <= cycleTime_;
                 ++nextBurst_)
                if (bursts[nextBurst_].time >= before || before == 0.0f)
                    Emit(bursts[nextBurst_].count);
            // The fraction carries over between steps: at 10 per second and dt = 0.016 each step
            // adds 0.16, so the seventh reaches 1.12, emits one and keeps 0.12.
            emitCarry_ += rateOverTime * dt;
            int n = static_cast<int>(emitCarry_);
            emitCarry_ -= static_cast<float>(n);
            Emit(n);
            if (cycleTime_ >= duration) {
                if (loop) {
                    // Keeps the overshoot, so 5.02 in a 5 second cycle continues at 0.02. The
                    // lower limit avoids fmod by zero.
                    cycleTime_ = std::fmod(cycleTime_, std::max(duration, 1e-3f));
                    nextBurst_ = 0;
                    // Bursts in the new cycle's first moments fire on the next step.
                    while (nextBurst_ < bursts.size() && bursts[nextBurst_].time < cycleTime_)
                        Emit(bursts[nextBurst_++].count);
                } else {
                    playing_ = false;
                }
            }
        }
    }
    Vector3 g{0.0f, GRAVITY * gravityModifier * dt, 0.0f};
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity += g;
        p.position += p.velocity * dt;
    }
    // Expired particles go before drawing, which keeps age / lifetime below 1 for the gradient.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!isPlaying() && endPending_) {
        // Cleared first, so the action runs once for each Play.
        endPending_ = false;
        if (stopAction == StopAction::Destroy)
            Destroy(gameObject());
        else if (stopAction == StopAction::Disable)
            gameObject()->SetActive(false);
    }
}

void ParticleSystem::AppendGeometry(DrawList& list, const Camera& camera) {
    if (particles_.empty()) return;
    const Transform* ct = camera.transform();
    Vector3 right = ct->right(), up = ct->up();
    // Measured from the emitter, so the whole system gets one distance, not one for each particle.
    float dist = (transform()->position() - ct->position()).magnitude();
    list.Begin(ParticleTexture(), true, true, dist, sortingOrder);
    static const Vector2 uv[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    bool fade = !colorOverLifetime.colorKeys.empty() || !colorOverLifetime.alphaKeys.empty();
    for (const Particle& p : particles_) {
        Vector3 r = right * (p.size * 0.5f), u = up * (p.size * 0.5f);
        Vector3 q[4] = {p.position - r - u, p.position - r + u, p.position + r + u,
                        p.position + r - u};
        Color c = fade ? p.color * colorOverLifetime.Evaluate(p.age / p.lifetime) : p.color;
        list.Quad(q, uv, c);
    }
}

}  // namespace engine
