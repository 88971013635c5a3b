// Corrupted input timelines: every mutant of a valid file is read as a timeline or refused with
// "<file>:<line>: <what>", never a crash.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/input/input_replay.h"
#include "support/mutations.h"

namespace {

using engine::InputTimeline;

// The valid text that the mutants are made from. It has a comment line and touch, mouse, key and
// scroll events, so damage can reach the parsing of each.
const char* const kTimeline =
    "# a recorded session\n"
    "{\"frame\": 1, \"touch\": \"down\", \"id\": 0, \"x\": 270, \"y\": 300}\n"
    "{\"frame\": 2, \"touch\": \"move\", \"id\": 0, \"x\": 271.5, \"y\": 320}\n"
    "{\"frame\": 3, \"touch\": \"up\", \"id\": 0, \"x\": 272, \"y\": 340}\n"
    "{\"frame\": 4, \"mouse\": \"down\", \"button\": 1, \"x\": 10, \"y\": 20}\n"
    "{\"frame\": 4, \"mouse\": \"move\", \"x\": 11, \"y\": 21}\n"
    "{\"frame\": 5, \"key\": \"down\", \"code\": \"Space\"}\n"
    "{\"frame\": 6, \"scroll\": [0, -1]}\n";

TEST(InputTimelineMutations, EveryMutantParsesOrNamesTheFileAndLine) {
    const std::string valid = kTimeline;
    // Counts one more than the newlines, for the text after the last one: 8 newlines give 9.
    const long lines = std::count(valid.begin(), valid.end(), '\n') + 1;
    int refused = 0;
    for (const auto& m : mutations::JsonMutants(valid, 20240601)) {
        std::string error;
        auto timeline = InputTimeline::Parse(m.text, "replay.jsonl", error);
        if (timeline) {
            // What was accepted writes out and reads back as the same events.
            std::string again;
            // Acceptance alone proves little, so the events must also survive being written and
            // read again.
            auto reread = InputTimeline::Parse(timeline->ToText(), "again.jsonl", again);
            ASSERT_TRUE(reread) << m.how << ": " << again;
            EXPECT_EQ(reread->events, timeline->events) << m.how;
            continue;
        }
        ++refused;
        const std::string prefix = "replay.jsonl:";
        // Searching backwards from position 0 can match only there, so this tests that the error
        // starts with the file name.
        ASSERT_EQ(error.rfind(prefix, 0), 0u) << m.how << ": " << error.substr(0, 200);
        // Reads the digits after the prefix and stops at the first other character. Without digits
        // it gives 0, which the lower bound rejects.
        const long line = std::strtol(error.c_str() + prefix.size(), nullptr, 10);
        EXPECT_GE(line, 1) << m.how << ": " << error.substr(0, 200);
        // A mutant can have more lines than the original, so the larger count is the limit.
        EXPECT_LE(line, std::max<long>(lines, std::count(m.text.begin(), m.text.end(), '\n') + 1))
            << m.how;
        EXPECT_LT(error.size(), 2000u) << m.how << ": the message quotes the whole bad value";
    }
    // Guards against a vacuous pass: with no mutant refused, the error checks above would never
    // have run.
    EXPECT_GT(refused, 0);
}

}  // namespace
