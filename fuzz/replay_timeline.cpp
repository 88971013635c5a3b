// The input timeline parser: any text gives a timeline or an error, and a timeline survives being
// written out and read back.
#include <cstdint>
#include <string>

#include "engine/input/input_replay.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using engine::InputTimeline;
    std::string error;
    auto timeline = InputTimeline::Parse(fuzz::Text(data, size), "fuzz.jsonl", error);
    if (!timeline) {
        if (error.empty()) __builtin_trap();  // a failure must say what is wrong
        return 0;
    }
    auto again = InputTimeline::Parse(timeline->ToText(), "again.jsonl", error);
    if (!again || again->events != timeline->events) __builtin_trap();
    return 0;
}
