// The level playing itself, and the level report.
#include "app/autoplay.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/content.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/prefs/player_prefs.h"
#include "game/enemies/enemy.h"
#include "game/enemies/kills_manager.h"
#include "game/enemies/move_arrow.h"
#include "game/flow/game_controller.h"
#include "game/flow/level_loader.h"
#include "game/flow/level_route.h"
#include "game/flow/save_point.h"
#include "game/player/character.h"
#include "game/player/jump_pad.h"
#include "game/player/see_through_object.h"
#include "game/player/typical_obstacle.h"

namespace app {

namespace {

// Picks a scene and an input source for a level number, watches the run frame by frame and reports
// on the levels of the loader's list. PlanAutoplay fills the plan first; AutoplayWatch is built
// from it, and AfterFrame, called after each frame, surveys the level when its scene comes up,
// counts deaths and notices the finish when the stored level number changes. Summary puts the
// collected state into one line. RunLevelsReport starts this same executable once per level and
// picks that line out of the child's output.
constexpr const char* kLoader = "assets/level_loader.json";
constexpr const char* kLevelKey = "LevelN_intPrefs";
// Frames run on after the finish, so the results screen shows and its events are written.
constexpr int kFramesAfterFinish = 90;

// Drops the folders and the last extension, so "a/b.json" gives "b". A replay is looked up under
// this name and must match its scene file.
std::string Stem(const std::string& path) {
    return std::filesystem::path(path).stem().string();
}

std::string Fixed(double v, int decimals) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

}  // namespace

bool PlanAutoplay(const Options& options, int level, AutoplayPlan& plan, std::string& error) {
    auto* loader = engine::Assets::Load<game::LevelLoader>(kLoader);
    if (!loader) {
        error = std::string("--autoplay needs the level loader ") + kLoader;
        return false;
    }
    const int index =
        game::LevelLoader::SceneIndexFor(level, static_cast<int>(loader->scenes.size()));
    // A negative index means that no scene could be picked; it has to be caught before the cast to
    // size_t below turns it into a huge subscript.
    if (index < 0) {
        error = std::string("the level list in ") + kLoader + " is empty";
        return false;
    }
    plan.level = level;
    plan.scene = loader->scenes[static_cast<size_t>(index)].scenePath;
    const std::string replay = "replays/" + Stem(plan.scene) + ".jsonl";
    plan.replayPath = engine::Content::FileExists(replay) ? replay : "";
    // The replay is played only when it exists and neither --route nor --record was given; any one
    // of the three conditions is enough for the route.
    plan.useRoute = options.route || !options.recordFile.empty() || plan.replayPath.empty();
    return true;
}

AutoplayWatch::AutoplayWatch(const AutoplayPlan& plan) : plan_(plan) {}

void AutoplayWatch::Survey() {
    int turning = 0, patrol = 0, hearing = 0;
    for (game::Enemy* e : engine::FindObjectsOfType<game::Enemy>()) {
        // Every style other than Patrol counts as turning, so the two counts add up to all the
        // guards found; hearing overlaps both.
        if (e->aiStyle == game::Enemy::AIStyle::Patrol)
            ++patrol;
        else
            ++turning;
        if (e->canHear) ++hearing;
    }
    std::vector<std::string> mechanics;
    auto has = [&](bool on, const char* name) {
        if (on) mechanics.push_back(name);
    };
    const int cover = engine::LayerMask::NameToLayer("GroundWithoutJumping");
    const int ground = engine::LayerMask::NameToLayer("Ground");
    bool covers = false, climbs = false;
    std::set<int> heights;  // ground tops, in decimetres
    for (engine::Collider* c : engine::FindObjectsOfType<engine::Collider>()) {
        engine::GameObject* go = c->gameObject();
        if (c->isTrigger) continue;
        if (go->layer == cover) covers = true;
        if (go->layer == ground) {
            // Climbable walls are the climb-wall pieces; everything else on Ground is floor.
            if (go->name.find("limb") != std::string::npos)
                climbs = true;
            else
                heights.insert(static_cast<int>(std::lround(c->bounds().max().y * 10)));
        }
    }
    // Tops are rounded to the decimetre, so 1.01 and 1.04 both become 10 and count as one height,
    // while 1.16 becomes 12 and adds a second. A single floor level is no mechanic, hence more
    // than one.
    has(heights.size() > 1, "heights");
    has(covers, "cover");
    has(climbs, "climb");
    has(!engine::FindObjectsOfType<game::TypicalObstacle>().empty(), "obstacles");
    has(!engine::FindObjectsOfType<game::JumpPad>().empty(), "jump-pads");
    has(patrol > 0, "patrols");
    has(hearing > 0, "hearing");
    has(!engine::FindObjectsOfType<game::SeeThroughObject>().empty(), "see-through");
    has(!engine::FindObjectsOfType<game::SavePoint>().empty(), "save-points");
    has(!engine::FindObjectsOfType<game::MoveArrow>().empty(), "arrow");
    // Stays 0 when the scene has no route or the player isn't there, so "route 0.0 m" can mean
    // that nothing was measured.
    float length = 0;
    auto routes = engine::FindObjectsOfType<game::LevelRoute>();
    game::GameController* gc = game::GameController::instance().Get();
    if (!routes.empty() && gc && gc->player.Get())
        length = routes.front()->Length(gc->player.Get()->transform()->position());
    std::string m;
    for (const std::string& s : mechanics) m += (m.empty() ? "" : ",") + s;
    makeUp_ = "guards " + std::to_string(turning + patrol) + " (turning " +
              std::to_string(turning) + ", patrol " + std::to_string(patrol) + ", hearing " +
              std::to_string(hearing) + "), route " + Fixed(length, 1) + " m, mechanics " +
              (m.empty() ? "none" : m);
}

bool AutoplayWatch::AfterFrame() {
    const std::string active = engine::SceneManager::GetActiveScene().path();
    const bool inLevel = active == plan_.scene;
    // surveyed_ also answers InLevel, so the caller starts the level's input after the first frame
    // that ends with the scene active. It is never cleared, so a reload of the scene brings no
    // second survey.
    if (inLevel && !surveyed_) {
        surveyed_ = true;
        Survey();
    }
    if (inLevel) {
        game::GameController* gc = game::GameController::instance().Get();
        const bool dead = gc && gc->player.Get() && gc->player.Get()->dead;
        // The chain reaches the increment only on the frame where dead turns true, so lying dead
        // for 50 frames adds one death. The block itself runs for the first death only.
        if (dead && !wasDead_ && ++deaths_ == 1) {
            // Where the first death happened, for the route's author.
            auto routes = engine::FindObjectsOfType<game::LevelRoute>();
            const engine::Vector3 p = gc->player.Get()->transform()->position();
            firstDeath_ = " (the first at (" + Fixed(p.x, 1) + ", " + Fixed(p.y, 1) + ", " +
                          Fixed(p.z, 1) + ")";
            if (!routes.empty() && plan_.useRoute)
                firstDeath_ += ", route step " + std::to_string(routes.front()->CurrentStep());
            firstDeath_ += ")";
        }
        wasDead_ = dead;
    }
    // The run starts with the stored number equal to plan_.level, so any difference means the
    // level was finished. The check sits outside the inLevel block and still works when another
    // scene is already active.
    if (!finished_ && engine::PlayerPrefs::GetInt(kLevelKey, 0) != plan_.level) {
        finished_ = true;
        finishTime_ = engine::Time::timeExact;
        game::KillsManager* km = game::KillsManager::instance().Get();
        kills_ = km ? km->GetKills() : 0;
    }
    // The finishing frame counts as the first, so with a limit of 90 the run ends 89 frames after
    // it.
    if (finished_) ++framesAfter_;
    return finished_ && framesAfter_ >= kFramesAfterFinish;
}

std::string AutoplayWatch::Summary() const {
    // RunLevelsReport searches the child's output for this opening and for "did not finish" below;
    // a change to either text has to be made there as well.
    std::string s = "hushrun: autoplay level " + std::to_string(plan_.level) + " (" +
                    Stem(plan_.scene) + ", " + (plan_.useRoute ? "route" : "replay") + "): ";
    if (finished_)
        s += "finished in " + Fixed(finishTime_, 2) + " s, kills " + std::to_string(kills_) +
             ", deaths " + std::to_string(deaths_) + ", level number now " +
             std::to_string(engine::PlayerPrefs::GetInt(kLevelKey, 0));
    else
        s += "did not finish, deaths " + std::to_string(deaths_) + firstDeath_;
    if (!finished_ && plan_.useRoute) {
        // Where the route stands, so its author sees which step never completed.
        auto routes = engine::FindObjectsOfType<game::LevelRoute>();
        if (!routes.empty()) {
            const game::LevelRoute* r = routes.front();
            s += ", route stopped at step " + std::to_string(r->CurrentStep()) + " of " +
                 std::to_string(r->steps.size());
            game::GameController* gc = game::GameController::instance().Get();
            if (gc && gc->player.Get()) {
                const engine::Vector3 p = gc->player.Get()->transform()->position();
                s += " with the runner at (" + Fixed(p.x, 1) + ", " + Fixed(p.y, 1) + ", " +
                     Fixed(p.z, 1) + ")";
            }
        }
    }
    if (!makeUp_.empty()) s += "; " + makeUp_;
    return s;
}

namespace {

// Runs this executable with `args` (no shell) and returns what it printed.
std::string RunSelf(const std::vector<std::string>& args, int& status) {
    int fds[2];
    // Stays -1 when the pipe or the fork fails, and is also the result for a child ended by a
    // signal. Exit codes run from 0 to 255, so the two can't be confused.
    status = -1;
    if (pipe(fds) != 0) return "";
    const pid_t child = fork();
    if (child < 0) {
        close(fds[0]);
        close(fds[1]);
        return "";
    }
    if (child == 0) {
        dup2(fds[1], STDOUT_FILENO);
        dup2(fds[1], STDERR_FILENO);
        close(fds[0]);
        close(fds[1]);
        std::vector<char*> argv;
        static std::string self = "/proc/self/exe";
        argv.push_back(self.data());
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(self.c_str(), argv.data());
        // Reached only when execv fails. _exit leaves without flushing the stdio buffers copied
        // from the parent, whose contents could otherwise be printed twice.
        _exit(127);
    }
    // The parent's copy of the write end must be closed, or read would never see the end of the
    // output and the loop would hang.
    close(fds[1]);
    std::string out;
    char buf[512];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;)
        out.append(buf, static_cast<size_t>(n));
    close(fds[0]);
    int st = 0;
    // Waiting comes after the reading: a child that fills the pipe blocks until someone reads it,
    // so waiting first could deadlock.
    waitpid(child, &st, 0);
    status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return out;
}

}  // namespace

int RunLevelsReport(const Options& options) {
    engine::Content::SetRoot(options.contentDir.empty() ? HUSHRUN_SOURCE_DIR "/content"
                                                        : options.contentDir);
    std::vector<engine::ContentError> errors;
    if (!engine::Content::Initialize(errors)) {
        for (const auto& e : errors) std::fprintf(stderr, "%s\n", e.ToString().c_str());
        return 1;
    }
    auto* loader = engine::Assets::Load<game::LevelLoader>(kLoader);
    if (!loader || loader->scenes.empty()) {
        std::fprintf(stderr, "hushrun: no level list in %s\n", kLoader);
        return 1;
    }
    const int count = static_cast<int>(loader->scenes.size());
    int failures = 0;
    for (int level = 0; level < count; ++level) {
        char pattern[] = "/tmp/hushrun-levels-XXXXXX";
        // mkdtemp replaces the X's in place, so pattern has to be a writable array; from here on
        // it holds the folder's real name.
        if (!mkdtemp(pattern)) return 1;
        std::vector<std::string> args = {"--headless",          "--autoplay", "--level",
                                         std::to_string(level), "--data-dir", pattern,
                                         "--log-level",         "Error"};
        if (!options.contentDir.empty()) {
            args.push_back("--content");
            args.push_back(options.contentDir);
        }
        int status = 0;
        const std::string out = RunSelf(args, status);
        std::error_code ec;
        std::filesystem::remove_all(pattern, ec);
        std::string line;
        std::istringstream in(out);
        // substr(9) drops "hushrun: ", which is 9 characters long. If several lines match, the
        // last one is kept.
        for (std::string l; std::getline(in, l);)
            if (l.rfind("hushrun: autoplay level", 0) == 0) line = l.substr(9);
        if (line.empty())
            line = "level " + std::to_string(level) + ": the run failed (status " +
                   std::to_string(status) + ")";
        // A run that reaches its frame limit still exits with 0, so the text has to be checked
        // besides the status.
        if (status != 0 || line.find("did not finish") != std::string::npos) ++failures;
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    }
    std::printf("hushrun: %d level(s), %d not finished by their replay\n", count, failures);
    return failures == 0 ? 0 : 1;
}

}  // namespace app
