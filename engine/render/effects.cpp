// The effects clock and debug line storage.
#include "engine/render/effects.h"

#include <algorithm>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/render/debug_draw.h"
#include "engine/render/line_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"

namespace engine {

namespace {

std::vector<ParticleSystem*> particleSystems;
std::vector<TrailRenderer*> trails;
std::vector<Debug::Line> debugLines;

class EffectsSubsystem : public Subsystem {
public:
    void Render() override { Effects::Advance(); }
    void Reset() override { debugLines.clear(); }
};

EffectsSubsystem& Instance() {
    static EffectsSubsystem s;
    return s;
}

}  // namespace

void Effects::EnsureRegistered() {
    static bool registered = false;
    if (!registered) {
        registered = true;
        Engine::AddSubsystem(&Instance(), PRIORITY);
    }
}

void Effects::Add(ParticleSystem* p) {
    EnsureRegistered();
    if (std::find(particleSystems.begin(), particleSystems.end(), p) == particleSystems.end())
        particleSystems.push_back(p);
}
void Effects::Remove(ParticleSystem* p) {
    std::erase(particleSystems, p);
}
void Effects::Add(TrailRenderer* t) {
    EnsureRegistered();
    if (std::find(trails.begin(), trails.end(), t) == trails.end()) trails.push_back(t);
}
void Effects::Remove(TrailRenderer* t) {
    std::erase(trails, t);
}

void Effects::Advance() {
    // Backwards: a system that ends may disable itself and leave the list.
    for (size_t i = particleSystems.size(); i-- > 0;)
        if (i < particleSystems.size()) particleSystems[i]->Simulate(Time::deltaTime);
    for (TrailRenderer* t : trails) t->Advance(Time::time);
    Debug::Prune();
}

constexpr size_t LINE_ROOM = 2048;

void Debug::DrawLine(const Vector3& start, const Vector3& end, const Color& color, float duration) {
    // Nobody sees them: a player's game files every ray's lines for nothing otherwise.
    if (!Renderer::debugDrawing) return;
    Effects::EnsureRegistered();
    // The camera's target point alone keeps some 450 lines alive; room up front rather than at
    // each new peak.
    if (debugLines.capacity() == 0) debugLines.reserve(LINE_ROOM);
    debugLines.push_back({start, end, color, Time::unscaledTime + std::max(0.0f, duration), false});
}

const std::vector<Debug::Line>& Debug::lines() {
    return debugLines;
}

void Debug::Prune() {
    // One pass over the list: each line costs O(1) to file and to retire.
    std::erase_if(debugLines,
                  [](const Line& l) { return l.shown && Time::unscaledTime >= l.expires; });
    for (Line& l : debugLines) l.shown = true;
}

void Debug::Clear() {
    debugLines.clear();
}

}  // namespace engine
