// The runner's physics step at 50 Hz: the character's state update with its wall, obstacle and
// edge probes (filed with the level's debug drawing), the body's step and its animator, running
// circles on a floor with obstacles about. Reports the time per step, the ratio to the same world
// without the character's logic (the body moved by a bare velocity setter) measured in the same
// run, and the heap allocations of a steady step (goal 0; counted at operator new by
// alloc_counter.h).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

#include "alloc_counter.h"
#include "engine/core/assets.h"
#include "engine/core/content.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/instantiate.h"
#include "engine/core/layers.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/player/character.h"
#include "kitbag/utils/d_draw.h"
#include "kitbag/variables/float_variable.h"
#include "kitbag/variables/vector2_variable.h"

namespace {

using namespace engine;

// Moves the body in the same circle without any of the character's logic.
class BareMover : public Behaviour {
    HUSHRUN_TYPE(BareMover, Behaviour)
public:
    kitbag::Vector2Variable* stick = nullptr;
    void FixedUpdate() override {
        auto* rb = GetComponent<Rigidbody>();
        const Vector2 s = stick->Value();
        const Vector3 v = rb->velocity();
        rb->SetVelocity({s.x * 6, v.y - 15 * Time::fixedDeltaTime, s.y * 6});
    }
};

struct RunnerWorld {
    game::Character* character = nullptr;
    kitbag::Vector2Variable* stick = nullptr;
    float t = 0;

    RunnerWorld() {
        Engine::Reset();
        std::vector<ContentError> errors;
        Content::LoadProject(errors);
        Engine::Reset();
        Engine::frameStep = Time::fixedDeltaTime;
        auto box = [](const char* layer, const Vector3& pos, const Vector3& size) {
            GameObject* go = GameObject::Create(layer);
            go->layer = LayerMask::NameToLayer(layer);
            go->transform()->SetPosition(pos);
            go->AddComponent<BoxCollider>()->size = size;
        };
        // Every level holds the debug-drawing service, which the probes file their rays with.
        GameObject::Create("DDraw")->AddComponent<kitbag::DDraw>();
        box("Ground", {0, -0.5f, 0}, {60, 1, 60});
        // Obstacles and walls out beyond the circle, so the probes have company in the world.
        for (int i = 0; i < 24; ++i) {
            const float a = i * 0.2618f;
            box(i % 3 ? "Obstacle" : "Ground", {std::sin(a) * 20, 0.5f, std::cos(a) * 20},
                {1, 1, 1});
        }
        stick = Assets::Load<kitbag::Vector2Variable>("assets/variables/Stick.json");
        auto* speed = Assets::Load<kitbag::FloatVariable>("assets/variables/SpeedK.json");
        GameObject* prefab = Assets::LoadPrefab("prefabs/runner.json");
        GameObject* go = Instantiate(prefab, Vector3(0, 0, -6), Quaternion::identity);
        character = go->GetComponent<game::Character>();
        Engine::Step();  // the character starts (and zeroes the speed factor)
        speed->SetValue(1);
        for (int i = 0; i < 100; ++i) Step();  // into the steady run
    }
    ~RunnerWorld() {
        Engine::frameStep = 1.0 / 60.0;
        Engine::Reset();
    }
    // Steers around the circle (1 rad/s) and runs one 0.02 s frame: one fixed step.
    void Step() {
        t += 0.02f;
        stick->SetValue(Vector2(std::cos(t), std::sin(t)));
        Engine::Step();
    }
    // Seconds per step over n steps.
    double Time(int n) {
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < n; ++i) Step();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / n;
    }
};

void BM_RunnerPhysicsStep(benchmark::State& state) {
    RunnerWorld w;
    if (!w.character) {
        state.SkipWithError("no runner prefab");
        return;
    }
    // The baseline: the same world with the character's logic swapped for a bare mover.
    auto* bare = w.character->gameObject()->AddComponent<BareMover>();
    bare->stick = w.stick;
    w.character->SetEnabled(false);
    w.Time(200);
    const double baseline = w.Time(2000);
    bare->SetEnabled(false);
    w.character->SetEnabled(true);
    w.Time(200);
    const double runner = w.Time(2000);

    const long before = bench_support::Allocations();
    long steps = 0;
    for (auto _ : state) {
        w.Step();
        ++steps;
    }
    state.counters["allocs_per_step"] =
        static_cast<double>(bench_support::Allocations() - before) / static_cast<double>(steps);
    state.counters["vs_bare_body"] = runner / baseline;
    state.counters["state"] = static_cast<double>(w.character->CurrentState());
}
BENCHMARK(BM_RunnerPhysicsStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
