// --autoplay and --levels: a level playing itself, watched for its finish, and the report of
// every level built from such runs.
#pragma once

#include <string>

#include "app/cli.h"

namespace app {

// What an autoplay run plays.
struct AutoplayPlan {
    int level = 0;
    std::string scene;       // content path of the level's scene
    std::string replayPath;  // content path of its replay, "" when it has none
    bool useRoute = false;   // play the authored route (else the replay)
};

// Resolves the level's scene through the level loader (content must be initialised); false
// with the reason in error when the loader or the scene is missing.
bool PlanAutoplay(const Options& options, int level, AutoplayPlan& plan, std::string& error);

// Watches an autoplay run frame by frame: the level's make-up once its scene is up, the frame
// the level number advanced (the level finished), the kills at that moment.
class AutoplayWatch {
public:
    explicit AutoplayWatch(const AutoplayPlan& plan);
    // After each frame; true once the run may end (some seconds after the finish, so the
    // results screen and its events are written).
    bool AfterFrame();
    // The level's scene has been up since the last frame.
    bool InLevel() const { return surveyed_; }
    // The one-line summary printed at the end of the run.
    std::string Summary() const;

private:
    void Survey();
    AutoplayPlan plan_;
    bool surveyed_ = false;
    bool finished_ = false;
    int deaths_ = 0;
    bool wasDead_ = false;
    double finishTime_ = 0;
    int kills_ = 0;
    int framesAfter_ = 0;
    std::string makeUp_;
    std::string firstDeath_;
};

// hushrun --levels: every level of the loader's list autoplayed headless by a child run of this
// executable (from a fresh data folder each) and reported one line per level.
int RunLevelsReport(const Options& options);

}  // namespace app
