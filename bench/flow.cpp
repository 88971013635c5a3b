// The level template's screens per frame on a real level: a frame with the main menu up (its
// hint, hand and pulsing point animating) against the same frame with the menu hidden, heap
// allocations in those frames (goal 0), and the results screen's staged reveal, counted per
// frame from the end point to a pressable Next. A level load through the template is timed
// against loading the HUD demo scene, a scene of about the same canvas.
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
#include "engine/physics/collider.h"
#include "engine/prefs/player_prefs.h"
#include "engine/ui/canvas_draw_list.h"
#include "game/flow/end_point.h"
#include "game/flow/game_controller.h"
#include "game/flow/ui_connector.h"
#include "game/player/character.h"
#include "game/ui/ui_end_node.h"
#include "game/ui/ui_main_menu.h"

namespace {

using namespace engine;
using Clock = std::chrono::steady_clock;

struct Level {
    bench_support::ContentWorld world{1080, 1920};
    CanvasDrawList list;

    // Enters level2 as the level loader would at level 13: its menu waits for the start.
    void Enter(const char* scene = "level2") {
        PlayerPrefs::SetInt("LevelN_intPrefs", 12);
        PlayerPrefs::SetInt("HasMenu_boolPrefs", 1);
        std::string error;
        if (!SceneManager::LoadSceneNow(scene, LoadSceneMode::Single, error))
            std::fprintf(stderr, "bench_flow: %s\n", error.c_str());
        Engine::Step();
    }
    void Frame() {
        Engine::Step();
        BuildCanvasDrawList(list);
    }
};

void BM_MenuOverLevel(benchmark::State& state) {
    Level level;
    level.Enter();
    game::UIMainMenu* menu = FindObjectOfType<game::UIMainMenu>();
    GameObject* menuObject = menu ? menu->gameObject() : nullptr;
    for (int i = 0; i < 60; ++i) level.Frame();
    constexpr int ROUND = 60;
    double menuSeconds = 0, baseSeconds = 0;
    long menuAllocs = 0, menuFrames = 0;
    for (auto _ : state) {
        for (bool shown : {true, false}) {
            if (menuObject) menuObject->SetActive(shown);
            level.Frame();  // the switch itself is not measured
            const long a0 = bench_support::Allocations();
            const auto t0 = Clock::now();
            for (int i = 0; i < ROUND; ++i) level.Frame();
            (shown ? menuSeconds : baseSeconds) +=
                std::chrono::duration<double>(Clock::now() - t0).count();
            if (shown) {
                menuAllocs += bench_support::Allocations() - a0;
                menuFrames += ROUND;
            }
        }
    }
    state.counters["menu_over_level"] = baseSeconds > 0 ? menuSeconds / baseSeconds : 0;
    state.counters["menu_ms_per_frame"] = 1e3 * menuSeconds / double(menuFrames);
    state.counters["allocs_per_menu_frame"] = double(menuAllocs) / double(menuFrames);
}
BENCHMARK(BM_MenuOverLevel)->Unit(benchmark::kMillisecond);

// From the end point to a pressable Next: the frames, and the allocations per frame of the
// reveal (its pops and fades start tweens, its figures write texts).
void BM_ResultsReveal(benchmark::State& state) {
    Level level;
    long frames = 0, allocs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        level.Enter();
        game::GameController::instance()->gameStarted = true;
        FindObjectOfType<game::UIMainMenu>()->gameObject()->SetActive(false);
        game::Character* runner = game::GameController::instance()->player.Get();
        state.ResumeTiming();
        const long a0 = bench_support::Allocations();
        FindObjectOfType<game::EndPoint>()->OnTriggerEnter(
            runner->gameObject()->GetComponent<Collider>());
        game::UIEndNode* end = game::UIConnector::GetEndNode().Get();
        long n = 0;
        while (!end->IsRevealed() && n < 1000) {
            level.Frame();
            ++n;
        }
        allocs += bench_support::Allocations() - a0;
        frames += n;
    }
    state.counters["reveal_frames"] = double(frames) / double(state.iterations());
    state.counters["allocs_per_reveal_frame"] = double(allocs) / double(frames);
}
BENCHMARK(BM_ResultsReveal)->Unit(benchmark::kMillisecond)->Iterations(5);

// Loading a level built on the template against loading the HUD demo scene.
void BM_TemplateLevelLoad(benchmark::State& state) {
    Level level;
    double levelSeconds = 0, hudSeconds = 0;
    for (auto _ : state) {
        for (const char* scene : {"level2", "hud"}) {
            const auto t0 = Clock::now();
            level.Enter(scene);
            (scene[0] == 'l' ? levelSeconds : hudSeconds) +=
                std::chrono::duration<double>(Clock::now() - t0).count();
        }
    }
    state.counters["level_over_hud_scene"] = hudSeconds > 0 ? levelSeconds / hudSeconds : 0;
    state.counters["level_load_ms"] = 1e3 * levelSeconds / double(state.iterations());
}
BENCHMARK(BM_TemplateLevelLoad)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
