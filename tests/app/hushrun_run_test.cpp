// The hushrun executable end to end: a headless run says what it ran; bad arguments fail loudly.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/run_game.h"

namespace {

using Result = testing_support::GameRun;

// Runs hushrun with a fresh data folder, removed afterwards.
Result RunHushrun(const std::string& args) {
    // mkdtemp writes the chosen name over the six X's, so the template has to be a writable array
    // and not a pointer to a literal.
    char dir[] = "/tmp/hushrun-app-XXXXXX";
    std::string data = mkdtemp(dir);
    // The data folder is put before the caller's arguments, so whatever one run stores there
    // cannot change the outcome of the next.
    Result r = testing_support::RunGame("--data-dir " + data + " " + args);
    std::system(("rm -rf " + data).c_str());
    return r;
}

TEST(HushrunRun, HeadlessRunReportsFramesSceneAndTime) {
    Result r = RunHushrun("--headless --frames 120 --seed 3");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("ran 120 frames"), std::string::npos) << r.output;
    // The time follows from the frame count, not from the clock: 120 frames at 60 to the simulated
    // second make 2.00, however fast the machine runs them.
    EXPECT_NE(r.output.find("2.00 simulated seconds"), std::string::npos) << r.output;
}

TEST(HushrunRun, BadArgumentsExitNonZeroWithTheReason) {
    Result r = RunHushrun("--frames banana");
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.output.find("--frames expects a whole number"), std::string::npos) << r.output;
    r = RunHushrun("--headless --scene no-such-scene");
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.output.find("no-such-scene"), std::string::npos) << r.output;
}

// Runs that cannot do what was asked end non-zero, naming the file and the reason.
TEST(HushrunRun, FailedReplayOrScreenshotIsNotASuccess) {
    struct Case {
        std::string args;
        std::string reason;
        bool needsGl;
    };
    // Both paths exist, so a check for a missing file would not catch either. /tmp is a directory
    // and cannot be read as a timeline, while /dev/full can be opened but refuses written data as
    // if the disk were full, so that error appears only at the write.
    const std::vector<Case> cases = {
        {"--headless --frames 5 --replay /tmp",
         "/tmp: cannot read the input timeline (is a "
         "directory",
         false},
        {"--frames 2 --scene sandbox --size 90x160 --screenshot /dev/full",
         "cannot write /dev/full (write error: No space left on device)", true},
    };
    const char* noGl = std::getenv("HUSHRUN_NO_GL");
    for (const Case& c : cases) {
        // Only the exact value "1" skips the screenshot case. The null test must come before the
        // string is built, since the variable may be unset.
        if (c.needsGl && noGl && std::string(noGl) == "1") continue;
        Result r = RunHushrun(c.args);
        EXPECT_NE(r.status, 0) << c.args << "\n" << r.output;
        EXPECT_NE(r.output.find(c.reason), std::string::npos) << c.args << "\n" << r.output;
    }
}

TEST(HushrunRun, SceneFilesRunByContentPath) {
    for (const char* scene : {"sandbox", "gallery"}) {
        Result r =
            RunHushrun(std::string("--headless --frames 30 --scene scenes/") + scene + ".json");
        EXPECT_EQ(r.status, 0) << r.output;
        // The scene is given by path but reported by its bare name: scenes/sandbox.json must come
        // out as "scene sandbox".
        EXPECT_NE(r.output.find(std::string("ran 30 frames, scene ") + scene), std::string::npos)
            << r.output;
    }
}

TEST(HushrunRun, ValidateFindsTheContentClean) {
    Result r = RunHushrun("--validate");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("0 content error(s)"), std::string::npos) << r.output;
}

TEST(HushrunRun, HelpListsTheFlags) {
    Result r = RunHushrun("--help");
    EXPECT_EQ(r.status, 0);
    for (const char* flag : {"--headless", "--frames", "--seed", "--data-dir", "--validate"})
        EXPECT_NE(r.output.find(flag), std::string::npos) << flag;
}

}  // namespace
