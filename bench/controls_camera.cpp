// Controls and camera per frame: a finger held and moving on a small level with the runner, the
// camera rig with its obstruction scanner and a see-through wall in the way. Whole frames with
// those components against the same frames with them switched off
// (the baseline of the same run): the difference is their cost. Heap allocations per frame are
// counted with them on and off (goal 0 for theirs). Their work alone cannot be timed outside a
// frame, since the debug drawing they file is aged and flushed by the frame itself.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "alloc_counter.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "game/flow/game_controller.h"
#include "game/player/camera_controller2.h"
#include "game/player/character.h"
#include "game/player/obstruction_scanner.h"
#include "game/player/player_controls2.h"
#include "game/player/see_through_object.h"
#include "kitbag/utils/d_draw.h"
#include "kitbag/variables/float_variable.h"
#include "kitbag/variables/vector2_variable.h"

namespace {

using engine::GameObject;
using engine::InputEvent;
using engine::Vector2;
using engine::Vector3;
using T = InputEvent::Type;

constexpr int GROUND = 8, SEE_THROUGH = 10;
constexpr int WARM_UP_FRAMES = 30;

struct Level {
    std::unique_ptr<kitbag::Vector2Variable> stick = std::make_unique<kitbag::Vector2Variable>();
    std::unique_ptr<kitbag::Vector2Variable> magnetic = std::make_unique<kitbag::Vector2Variable>();
    std::unique_ptr<kitbag::FloatVariable> speed = std::make_unique<kitbag::FloatVariable>();
    game::PlayerControls2* controls = nullptr;
    game::CameraController2* rig = nullptr;
    game::ObstructionScanner* scanner = nullptr;
    game::SeeThroughObject* wall = nullptr;
    game::GameController* gc = nullptr;
    int frame = 0;

    Level() {
        engine::Log::SetQuiet(true);
        engine::Engine::Reset();
        std::array<std::string, 32> names;
        names[0] = "Default";
        names[GROUND] = "Ground";
        names[SEE_THROUGH] = "SeeThrough";
        engine::LayerMask::SetLayerNames(names);
        engine::Screen::SetResolution(540, 960);
        engine::SceneManager::CreateScene("bench");
        GameObject::Create("DDraw")->AddComponent<kitbag::DDraw>();

        GameObject* floor = GameObject::Create("Floor");
        floor->layer = GROUND;
        floor->transform()->SetPosition({0, -0.5f, 0});
        floor->AddComponent<engine::BoxCollider>()->size = {400, 1, 400};

        GameObject* body = GameObject::Create("Character");
        auto* rb = body->AddComponent<engine::Rigidbody>();
        rb->useGravity = false;
        rb->constraints = engine::RigidbodyConstraints::FreezeRotation;
        auto* capsule = body->AddComponent<engine::CapsuleCollider>();
        capsule->radius = 0.3f;
        capsule->height = 1.8f;
        capsule->center = {0, 0.9f, 0};
        auto* c = body->AddComponent<game::Character>();
        c->inputMovement.useMode = kitbag::VariableReference::UseMode::useVariable;
        c->inputMovement.variable = stick.get();
        c->speedK.useMode = kitbag::VariableReference::UseMode::useVariable;
        c->speedK.variable = speed.get();
        c->groundMask.value = 1 << GROUND;
        c->baseForwardSpeed = 2;
        c->jumpHeight = 1;
        c->jumpTime = 0.6f;

        GameObject* r = GameObject::Create("CameraRig");
        r->transform()->SetPosition({0, 7, -9});
        r->transform()->SetEulerAngles({35, 0, 0});
        rig = r->AddComponent<game::CameraController2>();
        rig->target = body->transform();
        rig->player = c;
        rig->speedK.useMode = kitbag::VariableReference::UseMode::useVariable;
        rig->speedK.variable = speed.get();
        GameObject* pivot = GameObject::Create("ShakePivot");
        pivot->transform()->SetParent(r->transform(), false);
        GameObject* cam = GameObject::Create("Main Camera");
        cam->tag = "MainCamera";
        cam->transform()->SetParent(pivot->transform(), false);
        cam->AddComponent<engine::Camera>();
        scanner = cam->AddComponent<game::ObstructionScanner>();
        scanner->obstructionMask.value = 1 << SEE_THROUGH;

        // A long tall wall between the camera and the runner's small circles.
        GameObject* w = GameObject::Create("TallWall");
        w->layer = SEE_THROUGH;
        w->transform()->SetPosition({0, 5, -4});
        w->AddComponent<engine::BoxCollider>()->size = {40, 10, 0.5f};
        wall = w->AddComponent<game::SeeThroughObject>();
        GameObject* shown = GameObject::Create("Shown");
        shown->transform()->SetParent(w->transform(), false);
        GameObject* ghost = GameObject::Create("SeeThrough");
        ghost->transform()->SetParent(w->transform(), false);
        ghost->SetActive(false);
        wall->shownObj = shown;
        wall->hiddenObj = ghost;

        controls = GameObject::Create("Controls")->AddComponent<game::PlayerControls2>();
        controls->stick = stick.get();
        controls->magnetic = magnetic.get();
        controls->slowF.useMode = kitbag::VariableReference::UseMode::useVariable;
        controls->slowF.variable = speed.get();
        gc = GameObject::Create("GameController")->AddComponent<game::GameController>();
        gc->player = c;
        gc->gameCamera = rig;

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
