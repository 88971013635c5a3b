// Content loading and Instantiate: a 2,000-object scene against parsing its JSON text alone
// (goal: under 3x), copying a 50-object prefab, and how checking and loading scale with the
// object count (goal: per-object time at 80,000 root objects under 2x that at 10,000).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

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
    // The names given here are the keys SceneText writes under "fields", so renaming one means
    // changing that text too.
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
    // Builds the text by index alone, so the same arguments give the same scene. Ids are "o" plus
    // the index, and the parent, anchor and next references are spelled from that same pattern.
    std::string s = "{ \"objects\": [\n";
    for (int i = 0; i < count; ++i) {
        // Integer division rounds down to the group's root: object 37 gets group 30 and so parent
        // "o30", while object 30 is itself a root.
        int group = i / 10 * 10;
        bool root = i % 10 == 0;
        // A prefab has a single root, so every object after the first becomes a child of "o0". The
        // comma makes both assignments part of the if.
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
        // Points forward to an object further down the text, so loading has to resolve references
        // to objects it has not reached yet. The last object leaves the field out, as there is no
        // following id to name.
        if (i + 1 < count) s += ", \"next\": \"#o" + std::to_string(i + 1) + "/Patrol\"";
        s += " } } ] }";
        s += i + 1 < count ? ",\n" : "\n";
    }
    return s + "] }\n";
}

// A content root on disk for one benchmark, removed again with everything in it on destruction.
// The process id in its name keeps runs going on at the same time apart.
struct Folder {
    std::filesystem::path dir;
    Folder() {
        dir = std::filesystem::temp_directory_path() /
              ("hushrun-bench-content-" + std::to_string(::getpid()));
        // Both subfolders must exist before Write, since opening an ofstream does not create
        // directories.
        std::filesystem::create_directories(dir / "scenes");
        std::filesystem::create_directories(dir / "prefabs");
        Content::SetRoot(dir.string());
        Content::InstallSceneResolver();
    }
    ~Folder() { std::filesystem::remove_all(dir); }
    void Write(const std::string& path, const std::string& text) {
        // The temporary stream is closed at the end of this statement, so the whole text is
        // written out before a load opens the file.
        std::ofstream(dir / path) << text;
    }
};

// Times the load and the bare parse back to back in each iteration, so both sums see similar
// machine conditions. The parse works on the string already in memory.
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
        // Keeps the parse from being optimised away. The document is freed at the end of the loop
        // body, after t2, so its release is not in the parse time.
        benchmark::DoNotOptimize(doc);
        auto t2 = std::chrono::steady_clock::now();
        loadSeconds += std::chrono::duration<double>(t1 - t0).count();
        parseSeconds += std::chrono::duration<double>(t2 - t1).count();
        // Pausing affects only the library's own timer; the two sums are already closed at t2. The
        // unload therefore counts in neither figure.
        state.PauseTiming();
        SceneManagerInternal::UnloadAll();
        state.ResumeTiming();
    }
    // A load sum of 30 ms over a parse sum of 12 ms gives 2.5, within the goal. The guard gives 0
    // when the first load failed and nothing was parsed.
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
        // Destroyed at once because no frame is stepped in this loop to work off a destruction
        // queue; each iteration starts without the previous copy.
        DestroyImmediate(copy);
        state.ResumeTiming();
    }
    Engine::Reset();
}
BENCHMARK(BM_InstantiatePrefab50)->Unit(benchmark::kMicrosecond);

// A flat file of root objects, half of them prefab instances: the shape that made checking a
// file quadratic when every root left the front of a long list.
std::string FlatText(int count) {
    std::string s = "{ \"objects\": [\n";
    for (int i = 0; i < count; ++i) {
        // Odd indices are prefab instances and even ones plain objects, so 10,000 objects hold
        // 5,000 of each. None names a parent, which makes them all roots.
        s += i % 2 ? "{ \"prefab\": \"prefabs/crate.json\" }" : "{ \"name\": \"plain\" }";
        s += i + 1 < count ? ",\n" : "\n";
    }
    return s + "] }\n";
}

// Seconds to check the file, then to load and unload it as a scene.
void TimeFlat(const std::string& path, double& check, double& load) {
    using Clock = std::chrono::steady_clock;
    std::vector<ContentError> errors;
    auto t0 = Clock::now();
    bool ok = Content::CheckFile(path, errors);
    auto t1 = Clock::now();
    std::string error;
    // The load stands before "&& ok" so that it runs even after a failed check; the other way
    // round it would be short-circuited.
    ok = SceneManager::LoadSceneNow(path, LoadSceneMode::Single, error) && ok;
    SceneManagerInternal::UnloadAll();
    auto t2 = Clock::now();
    // Thrown before the sums are touched, so a failed pass adds no time. The check's first error
    // is preferred, and the load's message is used when the check reported none.
    if (!ok) throw std::runtime_error(errors.empty() ? error : errors.front().ToString());
    check += std::chrono::duration<double>(t1 - t0).count();
    load += std::chrono::duration<double>(t2 - t1).count();
}

void BM_FlatFileScaling(benchmark::State& state) {
    Log::SetQuiet(true);
    Folder folder;
    constexpr int SMALL = 10000, LARGE = 80000;
    // Every second object of both flat files refers to this prefab by path, so it has to be in the
    // folder before they are checked.
    folder.Write("prefabs/crate.json", "{ \"objects\": [ { \"name\": \"crate\" } ] }");
    folder.Write("scenes/small.json", FlatText(SMALL));
    folder.Write("scenes/large.json", FlatText(LARGE));
    double checkSmall = 0, loadSmall = 0, checkLarge = 0, loadLarge = 0;
    try {
        for (auto _ : state) {
            TimeFlat("scenes/small.json", checkSmall, loadSmall);
            TimeFlat("scenes/large.json", checkLarge, loadLarge);
        }
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
    // Brings the large file's time down to the small one's object count: 10,000 / 80,000 = 0.125.
    // If 10,000 objects take 40 ms and 80,000 take 400 ms, the ratio is 400 * 0.125 / 40 = 1.25;
    // purely quadratic work would take 64 times as long and give 8. Without the cast the integer
    // division would yield 0.
    const double scale = double(SMALL) / LARGE;
    state.counters["check_per_object_ratio"] = checkSmall > 0 ? checkLarge * scale / checkSmall : 0;
    state.counters["load_per_object_ratio"] = loadSmall > 0 ? loadLarge * scale / loadSmall : 0;
    state.counters["check_80k_ms"] =
        benchmark::Counter(checkLarge * 1000, benchmark::Counter::kAvgIterations);
    Engine::Reset();
}
BENCHMARK(BM_FlatFileScaling)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
