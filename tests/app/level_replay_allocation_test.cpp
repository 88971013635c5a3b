// A level played by its recorded replay, as a player's game runs it (no debug lines), allocates
// nothing on the engine's side in its steady frames: strikes, ragdolls, coins flying to the HUD
// and saved at pickup, praise words, counter pops and the check mark all run on what the level
// built and warmed at its start. A steady frame is one of play, more than a second after the
// level's scene came up (the first frames fill pools and caches), before the level is finished.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "engine/input/input_replay.h"
#include "support/alloc_counter.h"
#include "support/level_play.h"
#include "support/temp_folder.h"

namespace {

const std::string kContent = HUSHRUN_SOURCE_DIR "/content";
constexpr int kMaxFrames = 60 * 150;

struct Played {
    bool finished = false;
    int steadyFrames = 0;
    // Frame number and engine-side allocations of each steady frame that allocated.
    std::vector<std::pair<int, long>> allocating;
};

Played PlayReplay(int level, const std::string& stem) {
    Played out;
    std::string error;
    auto timeline = engine::InputTimeline::Load(kContent + "/replays/" + stem + ".jsonl", error);
    if (!timeline) {
        ADD_FAILURE() << error;
        return out;
    }
    testing_support::TempFolder folder("replay-allocs");
    testing_support::LevelPlay play(folder.path, level, std::move(*timeline));
    for (int i = 0; i < kMaxFrames; ++i) {
        char mark[32];
        std::snprintf(mark, sizeof mark, "frame %d", i);
        alloc_count::MarkStacks(mark);
        long engineAllocs = 0;
        {
            alloc_count::Scope scope;  // walks stacks only while it lives: just this frame
            engine::Engine::Step();
            engineAllocs = scope.Counted().engine;
        }
        const auto frame = play.After();
        if (frame == testing_support::LevelPlay::Frame::Finished) {
            out.finished = true;
            break;
        }
        if (frame != testing_support::LevelPlay::Frame::Steady) continue;
        ++out.steadyFrames;
        if (engineAllocs > 0) out.allocating.push_back({i, engineAllocs});
    }
    return out;
}

// The first level teaches a strike and its coins; the fourth is a longer run past several
// guards; the last has the most strikes (eleven in its replay).
class LevelReplayAllocationTest : public ::testing::TestWithParam<std::pair<int, const char*>> {};

TEST_P(LevelReplayAllocationTest, SteadyFramesAllocateNothingOnTheEngineSide) {
    if (!alloc_count::Available()) GTEST_SKIP() << "no malloc hooks in sanitizer builds";
    const auto [level, stem] = GetParam();
    const Played played = PlayReplay(level, stem);
    ASSERT_TRUE(played.finished) << stem << ": the replay no longer finishes the level";
    EXPECT_GT(played.steadyFrames, 200);
    std::string frames;
    for (const auto& [frame, n] : played.allocating)
        frames += " frame " + std::to_string(frame) + ": " + std::to_string(n) + ";";
    EXPECT_TRUE(played.allocating.empty())
        << stem << ": " << played.allocating.size()
        << " steady frames allocated (run with HUSHRUN_ALLOC_STACKS=FILE to see where):" << frames;
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelReplayAllocationTest,
                         ::testing::Values(std::pair<int, const char*>{0, "level0"},
                                           std::pair<int, const char*>{3, "level3"},
                                           std::pair<int, const char*>{30, "level30"}));

}  // namespace
