// Content loading and Instantiate: a 2,000-object scene against parsing its JSON text alone
// (goal: under 3x), and copying a 50-object prefab.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/assets.h"
#include "engine/core/class_description.h"
#include "engine/core/content.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/instantiate.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/internal/scene_manager_internal.h"

namespace {

using namespace engine;

// A typical gameplay component: numbers, a vector, a mask and references.
class Patrol : public Behaviour {
    HUSHRUN_TYPE(Patrol, Behaviour)
public:
    float speed = 1;
    int laps = 0;
    Vector3 offset;
    LayerMask mask;
    Ref<Patrol> next;
    Ref<Transform> anchor;
    std::vector<float> waits;
    static void Describe(ClassBuilder<Patrol>& b) {
        b.Field("speed", &Patrol::speed).Field("laps", &Patrol::laps);
        b.Field("offset", &Patrol::offset).Field("mask", &Patrol::mask);
        b.Field("next", &Patrol::next).Field("anchor", &Patrol::anchor);
        b.Field("waits", &Patrol::waits);
    }
};
HUSHRUN_REGISTER_TYPE(Patrol)

// Objects in groups of ten: a root and nine children, each with a Patrol pointing at the next.
std::string SceneText(int count, bool prefab) {
    std::string s = "{ \"objects\": [\n";
    for (int i = 0; i < count; ++i) {
        int group = i / 10 * 10;
        bool root = i % 10 == 0;
        if (prefab && i > 0) root = false, group = 0;
        s += "{ \"id\": \"o" + std::to_string(i) + "\", \"name\": \"Object " + std::to_string(i) +
             "\", \"layer\": \"Water\"";
        if (!root) s += ", \"parent\": \"o" + std::to_string(group) + "\"";
        s += ", \"transform\": { \"position\": [" + std::to_string(i) +
             ", 0, 1.5], \"rotation\": [0, 45, 0] }";
        s += ", \"components\": [ { \"type\": \"Patrol\", \"fields\": { \"speed\": 2.5, "
             "\"laps\": 3, \"offset\": [0, 1, 0], \"mask\": [\"Default\", \"Water\"], "
             "\"waits\": [0.5, 1, 2], \"anchor\": \"#o" +
             std::to_string(group) + "\"";
        if (i + 1 < count) s += ", \"next\": \"#o" + std::to_string(i + 1) + "/Patrol\"";
        s += " } } ] }";
        s += i + 1 < count ? ",\n" : "\n";
    }
    return s + "] }\n";
}

struct Folder {
    std::filesystem::path dir;
    Folder() {
        dir = std::filesystem::temp_directory_path() /
              ("hushrun-bench-content-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "scenes");
        std::filesystem::create_directories(dir / "prefabs");
        Content::SetRoot(dir.string());
        Content::InstallSceneResolver();
    }
    ~Folder() { std::filesystem::remove_all(dir); }
    void Write(const std::string& path, const std::string& text) {
        std::ofstream(dir / path) << text;
    }
};

void BM_LoadScene2000(benchmark::State& state) {
    Log::SetQuiet(true);
    Folder folder;
    std::string text = SceneText(2000, false);
    folder.Write("scenes/big.json", text);
    double loadSeconds = 0, parseSeconds = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        std::string error;
        bool ok = SceneManager::LoadSceneNow("scenes/big.json", LoadSceneMode::Single, error);
        auto t1 = std::chrono::steady_clock::now();
        if (!ok) {
            state.SkipWithError(error.c_str());
            break;
        }
        auto doc = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(doc);
        auto t2 = std::chrono::steady_clock::now();
        loadSeconds += std::chrono::duration<double>(t1 - t0).count();
        parseSeconds += std::chrono::duration<double>(t2 - t1).count();
        state.PauseTiming();
        SceneManagerInternal::UnloadAll();
        state.ResumeTiming();
    }
    state.counters["load_to_parse_ratio"] = parseSeconds > 0 ? loadSeconds / parseSeconds : 0;
    state.counters["load_ms"] =
        benchmark::Counter(loadSeconds * 1000, benchmark::Counter::kAvgIterations);
    Engine::Reset();
}
BENCHMARK(BM_LoadScene2000)->Unit(benchmark::kMillisecond);

void BM_InstantiatePrefab50(benchmark::State& state) {
    Log::SetQuiet(true);
    Folder folder;
    folder.Write("prefabs/squad.json", SceneText(50, true));
    GameObject* prefab = Assets::LoadPrefab("prefabs/squad.json");
    if (!prefab) {
        state.SkipWithError("the prefab did not load");
        return;
    }
    SceneManager::CreateScene("bench");
    for (auto _ : state) {
        GameObject* copy = Instantiate(prefab);
        benchmark::DoNotOptimize(copy);
        state.PauseTiming();
        DestroyImmediate(copy);
        state.ResumeTiming();
    }
    Engine::Reset();
}
BENCHMARK(BM_InstantiatePrefab50)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
