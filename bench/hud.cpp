// The in-game HUD's per-frame cost on the hud scene with its counters and praise busy: a HUD
// frame (the frame step plus the canvas draw list) against the same frame with the HUD hidden,
// rendered draw calls with and without it, and heap allocations in frames that start nothing
// (goal 0; starting a praise word, a pop or a flight may allocate).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "alloc_counter.h"
#include "content_world.h"
#include "app/engine_wiring.h"
#include "engine/core/content.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/screen.h"
#include "engine/core/vector3.h"
#include "engine/platform/platform.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas_draw_list.h"
#include "game/economy/ui_currency_adder2.h"
#include "game/ui/hud_demo.h"
#include "game/ui/ui_game_menu.h"

namespace {

using namespace engine;
using Clock = std::chrono::steady_clock;

// Frames between two rounds of starts (a praise word, a kill pop, a coin flight).
constexpr int START_EVERY = 90;

struct Hud {
    bench_support::ContentWorld world{1080, 1920};
    game::UIGameMenu* menu = nullptr;
    game::UICurrencyAdder2* adder = nullptr;
    GameObject* hudObjects[2] = {};
    CanvasDrawList list;
    int frame = 0;
    int kills = 9;

    // The scene after its script: kills done, the settings strip open; the script is then
    // stopped so that only the bench starts things.
    Hud() {
        std::string error;
        if (!SceneManager::LoadSceneNow("hud", LoadSceneMode::Single, error))
            std::fprintf(stderr, "bench_hud: %s\n", error.c_str());
        for (int i = 0; i < 200; ++i) Engine::Step();
        FindObjectOfType<game::HudDemo>()->SetEnabled(false);
        menu = FindObjectOfType<game::UIGameMenu>();
        adder = FindObjectOfType<game::UICurrencyAdder2>();
        hudObjects[0] = GameObject::Find("HUD");
        hudObjects[1] = GameObject::Find("Settings");
    }
    // True when this frame started tweens.
    bool Frame() {
        bool starts = frame++ % START_EVERY == 0;
        if (starts && menu) {
            // Never down to 0: the check mark's pop is a once-a-level start of its own.
            kills = kills <= 1 ? 9 : kills - 1;
            menu->Kill(kills);
            menu->Perfect();
            menu->AddGold(1);
            adder->AddCurrency(12, Vector3(540, 700, 0), 1);
        }
        Engine::Step();
        BuildCanvasDrawList(list);
        return starts;
    }
    void Show(bool shown) {
        for (GameObject* go : hudObjects)
            if (go) go->SetActive(shown);
    }
};

void BM_HudSteadyFrame(benchmark::State& state) {
    Hud hud;
    for (int i = 0; i < 2 * START_EVERY; ++i) hud.Frame();  // pools and lists at full size
    long quietAllocs = 0, startAllocs = 0, quietFrames = 0, startFrames = 0;
    for (auto _ : state) {
        const long before = bench_support::Allocations();
        const bool starts = hud.Frame();
        const long n = bench_support::Allocations() - before;
        (starts ? startAllocs : quietAllocs) += n;
        ++(starts ? startFrames : quietFrames);
    }
    state.counters["allocs_per_quiet_frame"] = double(quietAllocs) / double(quietFrames);
    state.counters["allocs_per_start"] = startFrames ? double(startAllocs) / startFrames : 0;
    state.counters["draw_commands"] = double(hud.list.commands.size());
}
BENCHMARK(BM_HudSteadyFrame);

// The same frames with the HUD shown and hidden, in alternating rounds: the HUD's share.
void BM_HudOverBaseline(benchmark::State& state) {
    Hud hud;
    for (int i = 0; i < START_EVERY; ++i) hud.Frame();
    double hudSeconds = 0, baseSeconds = 0;
    for (auto _ : state) {
        for (bool shown : {true, false}) {
            hud.Show(shown);
            const auto t0 = Clock::now();
            for (int i = 0; i < START_EVERY; ++i) hud.Frame();
            (shown ? hudSeconds : baseSeconds) +=
                std::chrono::duration<double>(Clock::now() - t0).count();
        }
    }
    state.counters["hud_over_baseline"] = baseSeconds > 0 ? hudSeconds / baseSeconds : 0;
    state.counters["hud_ms_per_frame"] =
        1e3 * hudSeconds / (double(state.iterations()) * START_EVERY);
}
BENCHMARK(BM_HudOverBaseline)->Unit(benchmark::kMillisecond);

// Rendered offscreen (skipped where no context can be made): time and draw calls with the HUD
// against the level alone.
void BM_HudRenderedFrame(benchmark::State& state) {
    Hud hud;
    std::string error;
    if (!Platform::OpenOffscreen(error)) {
        state.SkipWithError(("no offscreen context: " + error).c_str());
        return;
    }
    for (int i = 0; i < START_EVERY; ++i) hud.Frame();
    double hudSeconds = 0, baseSeconds = 0;
    int hudCalls = 0, baseCalls = 0;
    for (auto _ : state) {
        for (bool shown : {true, false}) {
            hud.Show(shown);
            const auto t0 = Clock::now();
            for (int i = 0; i < 10; ++i) hud.Frame();
            (shown ? hudSeconds : baseSeconds) +=
                std::chrono::duration<double>(Clock::now() - t0).count();
            (shown ? hudCalls : baseCalls) = RenderSystem::drawCalls();
        }
    }
    Platform::Close();
    state.counters["draw_calls_hud"] = hudCalls;
    state.counters["draw_calls_level"] = baseCalls;
    state.counters["time_over_level"] = baseSeconds > 0 ? hudSeconds / baseSeconds : 0;
}
BENCHMARK(BM_HudRenderedFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
