// Controls and camera per frame: a finger held and moving on a small level with the runner, the
// camera rig with its obstruction scanner and a see-through wall in the way. Whole frames with
// those components against the same frames with them switched off
// (the baseline of the same run): the difference is their cost. Heap allocations per frame are
// counted with them on and off (goal 0 for theirs). Their work alone cannot be timed outside a
// frame, since the debug drawing they file is aged and flushed by the frame itself.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>

#include "alloc_counter.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "game/player/camera_level.h"
#include "game/player/player_controls2.h"
#include "kitbag/utils/d_draw.h"

namespace {

using engine::GameObject;
using engine::InputEvent;
using engine::Vector2;
using T = InputEvent::Type;

constexpr int WARM_UP_FRAMES = 30;

// The camera suites' level (tests/game/player/camera_level.h) on a wider floor, with the runner
// slower so that its circles stay small, a long tall wall between the camera and those circles,
// and the controls.
struct Level : camera_test::CameraLevel {
    std::unique_ptr<kitbag::Vector2Variable> magnetic = std::make_unique<kitbag::Vector2Variable>();
    game::PlayerControls2* controls = nullptr;
    game::SeeThroughObject* wall = nullptr;
    int frame = 0;

    Level() {
        engine::Log::SetQuiet(true);
        engine::Engine::Reset();
        OpenScene("bench");
        GameObject::Create("DDraw")->AddComponent<kitbag::DDraw>();
        Build({400, 1, 400});
        character->baseForwardSpeed = 2;
        wall = SeeThroughWall({0, 5, -4}, {40, 10, 0.5f});

        controls = GameObject::Create("Controls")->AddComponent<game::PlayerControls2>();
        controls->stick = stick.get();
        controls->magnetic = magnetic.get();
        controls->slowF.useMode = kitbag::VariableReference::UseMode::useVariable;
        controls->slowF.variable = speed.get();

        engine::Input::QueueEvent(InputEvent::Touch(T::TouchDown, 0, {270, 400}));
        engine::Engine::Step();
        for (int i = 0; i < WARM_UP_FRAMES; ++i) Frame();
    }
    ~Level() { engine::Engine::Reset(); }

    // The finger circles around its press point, so the stick turns every frame and the runner
    // runs in small circles. With the controls off the frame writes what they would have
    // written, so the runner moves the same in the baseline.
    void Frame() {
        ++frame;
        const float a = static_cast<float>(frame % 360) * 0.0174533f;
        const Vector2 d{std::cos(a), std::sin(a)};
        engine::Input::QueueEvent(InputEvent::Touch(T::TouchMove, 0, Vector2(270, 400) + d * 120));
        if (!controls->enabled()) {
            stick->value = d;
            speed->value = 1;
        }
        engine::Engine::Step();
    }
    // Bits: 1 the controls, 2 the level camera, 4 the scanner and the wall.
    void SetOurs(int64_t parts) {
        controls->SetEnabled(parts & 1);
        rig->SetEnabled(parts & 2);
        // A disabled game camera would freeze the stick; without one the controls steer.
        gc->gameCamera = (parts & 2) ? rig : nullptr;
        scanner->SetEnabled(parts & 4);
        wall->SetEnabled(parts & 4);
    }
};

// Whole frames of the level with none of the controls and camera (the baseline), each part
// alone, and all of them.
void BM_FrameWithControlsAndCamera(benchmark::State& state) {
    Level level;
    level.SetOurs(state.range(0));
    for (int i = 0; i < WARM_UP_FRAMES; ++i) level.Frame();
    const long before = bench_support::Allocations();
    for (auto _ : state) level.Frame();
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench_support::Allocations() - before) /
        static_cast<double>(state.iterations());
    state.counters["wall_see_through"] = level.wall->hidden ? 1 : 0;
    state.counters["speed"] = level.speed->value;
}
BENCHMARK(BM_FrameWithControlsAndCamera)->ArgName("parts")->Arg(0)->Arg(1)->Arg(2)->Arg(4)->Arg(7);

}  // namespace

BENCHMARK_MAIN();
