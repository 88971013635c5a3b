// hushrun_soak: the whole game, headless on the simulated clock, played for a long time by a
// seeded random finger (long steering drags, taps anywhere, now and then a second finger). Deaths
// restart the level by themselves, so it goes on through deaths, results, menus and pauses.
//
// The check is for leaks: the malloc-level live bytes one second after each level load, compared
// per level between the first load after the first simulated minute and the last load. The run
// fails when any level's memory grew by more than 5 %, when the game fails, or when it stopped
// before its time. Sanitizer builds check the rest (scripts/run-soak.sh reads their reports).
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "engine/core/scene_manager.h"
#include "engine/core/screen.h"
#include "engine/input/input.h"
#include "support/alloc_counter.h"

namespace {

constexpr long FPS = 60;               // the simulated clock's frames per second
constexpr long SETTLE_FRAMES = FPS;    // a load's memory is read this long after it
constexpr double GROWTH_LIMIT = 0.05;  // 5 %

// The random player: one finger that steers or taps, a second one that taps now and then.
class RandomFinger {
public:
    explicit RandomFinger(unsigned seed) : rng_(seed) {}

    void Frame() {
        using engine::InputEvent;
        using Type = engine::InputEvent::Type;
        const float w = static_cast<float>(engine::Screen::width);
        const float h = static_cast<float>(engine::Screen::height);
        if (second_ > 0 && --second_ == 0)
            engine::Input::QueueEvent(InputEvent::Touch(Type::TouchUp, 1, secondAt_));
        if (idle_ > 0) {
            --idle_;
            return;
        }
        if (!down_) {
            steering_ = Chance(0.7);
            at_ = {Uniform(0, w), Uniform(0, h)};
            velocity_ = {Uniform(-12, 12), Uniform(-12, 12)};
            left_ = steering_ ? Int(20, 360) : Int(1, 6);
            down_ = true;
            ++touches;
            engine::Input::QueueEvent(InputEvent::Touch(Type::TouchDown, 0, at_));
            return;
        }
        if (steering_) {
            if (Chance(0.05)) velocity_ = {Uniform(-12, 12), Uniform(-12, 12)};
            at_.x = std::clamp(at_.x + velocity_.x + Uniform(-2, 2), 0.0f, w - 1);
            at_.y = std::clamp(at_.y + velocity_.y + Uniform(-2, 2), 0.0f, h - 1);
            engine::Input::QueueEvent(InputEvent::Touch(Type::TouchMove, 0, at_));
            if (second_ == 0 && Chance(0.01)) {
                secondAt_ = {Uniform(0, w), Uniform(0, h)};
                second_ = Int(2, 8);
                engine::Input::QueueEvent(InputEvent::Touch(Type::TouchDown, 1, secondAt_));
            }
        }
        if (--left_ <= 0) {
            engine::Input::QueueEvent(InputEvent::Touch(Type::TouchUp, 0, at_));
            down_ = false;
            idle_ = Int(0, 90);
        }
    }

    long touches = 0;

private:
    bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }
    float Uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng_); }
    int Int(int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng_); }

    std::mt19937 rng_;
    bool down_ = false, steering_ = false;
    int left_ = 0, idle_ = 0, second_ = 0;
    engine::Vector2 at_, velocity_, secondAt_;
};

struct Sample {
    long frame = 0;
    long bytes = 0;
};

struct LevelMemory {
    long loads = 0;
    Sample first;  // the first load settled after the first minute
    Sample last;
};

double Minutes(long frame) {
    return static_cast<double>(frame) / (FPS * 60.0);
}

int Usage() {
    std::fprintf(stderr, "usage: hushrun_soak [--minutes M] [--seed N]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    long minutes = 60;
    unsigned seed = 19;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (i + 1 >= argc) return Usage();
        char* end = nullptr;
        const long v = std::strtol(argv[++i], &end, 10);
        if (*end || v < 0) return Usage();
        if (a == "--minutes" && v >= 2)
            minutes = v;
        else if (a == "--seed")
            seed = static_cast<unsigned>(v);
        else
            return Usage();
    }

    char dir[] = "/tmp/hushrun-soak-XXXXXX";
    if (!mkdtemp(dir)) return Usage();
    const std::string data = dir;

    RandomFinger finger(seed);
    std::map<std::string, LevelMemory> levels;
    int lastScene = -1;
    long settleAt = -1, frames = minutes * 60 * FPS, ran = 0, loads = 0;
    Sample minuteOne, end;
    app::Options options;
    options.headless = true;
    options.frames = frames;
    options.seed = seed;
    options.dataDir = data;
    options.logLevel = "Warning";
    options.beforeFrame = [&](long frame) {
        ran = frame + 1;
        const engine::Scene scene = engine::SceneManager::GetActiveScene();
        if (scene.handle() != lastScene) {
            lastScene = scene.handle();
            settleAt = frame + SETTLE_FRAMES;
            ++loads;
        }
        if (frame == settleAt) {
            LevelMemory& m = levels[scene.name()];
            const Sample s{frame, alloc_count::LiveBytes()};
            ++m.loads;
            if (m.first.frame == 0 && frame >= 60 * FPS) m.first = s;
            if (m.first.frame != 0) m.last = s;
        }
        if (frame == 60 * FPS) minuteOne = {frame, alloc_count::LiveBytes()};
        if (frame == frames - 1) end = {frame, alloc_count::LiveBytes()};
        finger.Frame();
    };
    const int status = app::RunGame(options);

    // What the game reported: attempts that ended in death or at the results.
    int failed = 0, completed = 0;
    std::ifstream events(data + "/events.jsonl");
    for (std::string line; std::getline(events, line);) {
        const auto e = nlohmann::json::parse(line, nullptr, false);
        if (!e.is_object()) continue;
        failed += e.value("event", "") == "level_failed";
        completed += e.value("event", "") == "level_completed";
    }
    std::filesystem::remove_all(data);

    bool ok = status == 0 && ran == frames;
    std::printf(
        "soak: %ld simulated minutes (seed %u), %ld frames, %ld scene loads, %ld touches, "
        "%d deaths, %d levels completed, game exit %d\n",
        minutes, seed, ran, loads, finger.touches, failed, completed, status);
    std::printf("soak: live bytes after the first minute %ld, at the end %ld (%+.2f %%)\n",
                minuteOne.bytes, end.bytes,
                minuteOne.bytes ? 100.0 * (end.bytes - minuteOne.bytes) / minuteOne.bytes : 0.0);
    int compared = 0;
    for (const auto& [name, m] : levels) {
        if (m.first.frame == 0 || m.last.frame == m.first.frame) {
            std::printf("soak: %-10s %ld loads, too few after the first minute to compare\n",
                        name.c_str(), m.loads);
            continue;
        }
        ++compared;
        const double growth = static_cast<double>(m.last.bytes - m.first.bytes) / m.first.bytes;
        const bool within = growth <= GROWTH_LIMIT;
        ok = ok && within;
        std::printf(
            "soak: %-10s %ld loads, live bytes one second after a load: %ld at %.1f min, "
            "%ld at %.1f min (%+.2f %%)%s\n",
            name.c_str(), m.loads, m.first.bytes, Minutes(m.first.frame), m.last.bytes,
            Minutes(m.last.frame), 100.0 * growth, within ? "" : "  GREW");
    }
    if (compared == 0) {
        std::printf("soak: no level was loaded twice after the first minute\n");
        ok = false;
    }
    if (ran != frames) std::printf("soak: the game stopped after %ld of %ld frames\n", ran, frames);
    std::printf("soak: %s\n", ok ? "ok" : "FAILED");
    return ok ? 0 : 1;
}
