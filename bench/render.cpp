// Renderer benchmark: CPU time per offscreen frame for 500 meshes with 3 materials and 2,000
// particles, with draw calls and heap allocations per steady-state frame as counters.
#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/core/transform.h"
#include "engine/platform/platform.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_system.h"

namespace {

using namespace engine;

// Builds a fixed scene and times whole engine frames over it in an offscreen context. The scene is
// a grid of primitives sharing three materials, plus four particle bursts that are never topped
// up, under one camera and one light. The benchmark opens the context before building anything,
// warms up, runs the timed frames, then repeats some with drawing switched off to separate the
// renderer's allocations from the rest.
void BuildScene() {
    GameObject* cam = GameObject::Create("Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>();
    cam->transform()->SetPosition({0, 12, -30});
    cam->transform()->LookAt(Vector3(0, 0, 10));
    GameObject* light = GameObject::Create("Light");
    light->AddComponent<Light>();
    light->transform()->SetEulerAngles({50, -30, 0});
    std::shared_ptr<Material> mats[3] = {std::make_shared<Material>("Standard"),
                                         std::make_shared<Material>("Unlit/Color"),
                                         std::make_shared<Material>("Transparent")};
    mats[2]->SetColorMain(Color(1, 1, 1, 0.5f));
    const PrimitiveType shapes[] = {PrimitiveType::Cube, PrimitiveType::Sphere,
                                    PrimitiveType::Cylinder};
    for (int i = 0; i < 500; ++i) {
        // Shape and material use the same index, so cubes are always Standard, spheres Unlit/Color
        // and cylinders Transparent.
        GameObject* go = CreatePrimitive(shapes[i % 3]);
        // A grid of 25 columns by 20 rows, two units apart: i = 260 is column 10, row 10, at x =
        // -5, z = 20.
        go->transform()->SetPosition({(i % 25) * 2.0f - 25.0f, 0, (i / 25) * 2.0f});
        go->GetComponent<MeshRenderer>()->SetSharedMaterial(mats[i % 3]);
    }
    for (int i = 0; i < 4; ++i) {
        GameObject* fx = GameObject::Create("Particles");
        fx->transform()->SetPosition({i * 8.0f - 12.0f, 1, 10});
        auto* ps = fx->AddComponent<ParticleSystem>();
        ps->maxParticles = 500;
        ps->startLifetime = 1000;
        ps->startSpeed = 0.5f;
        // With no continuous emission, the burst of 500 below, equal to maxParticles, is the
        // system's whole load, and the long lifetime keeps it from thinning out between frames.
        ps->rateOverTime = 0;
        ps->Emit(500);
    }
}

void BM_RenderFrame(benchmark::State& state) {
    std::string error;
    Screen::SetResolution(540, 960);
    if (!Platform::OpenOffscreen(error)) {
        // Without a context the benchmark is reported as skipped, before any scene exists that
        // would need tearing down.
        state.SkipWithError(("no render context: " + error).c_str());
        return;
    }
    Engine::Reset();
    BuildScene();
    for (int i = 0; i < 5; ++i) Engine::Step();  // warm up: uploads, buffers at full size
    long allocs = 0, frames = 0;
    for (auto _ : state) {
        long before = bench_support::Allocations();
        Engine::Step();
        allocs += bench_support::Allocations() - before;
        ++frames;
    }
    // The same frames without drawing: what the rest of the frame allocates.
    RenderSystem::drawing = false;
    // These 20 frames run after the timed loop and do not affect the reported time. If drawn
    // frames average 12 allocations and these average 2, drawing accounts for 10.
    long quietBefore = bench_support::Allocations();
    for (int i = 0; i < 20; ++i) Engine::Step();
    state.counters["allocs_per_frame_no_draw"] =
        static_cast<double>(bench_support::Allocations() - quietBefore) / 20.0;
    // The flag is static and outlives this call, and the library may call the function again with
    // more iterations, which would then run undrawn.
    RenderSystem::drawing = true;
    state.counters["draw_calls"] = RenderSystem::drawCalls();
    state.counters["triangles"] = RenderSystem::triangles();
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocs) / frames : 0.0;
    Engine::Reset();
    Platform::Close();
}
// Process CPU time includes every thread, so work done on threads other than the one calling
// Engine::Step is counted too.
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace

BENCHMARK_MAIN();
