// The animator controller reader: any text gives a controller or an error naming the file. Clip
// files it names resolve in an empty content folder, so only inline clips load.
#include <cstdint>
#include <string>

#include "engine/animation/animator_controller.h"
#include "engine/core/content.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using engine::AnimatorController;
    static const bool ready = [] {
        engine::Content::SetRoot(fuzz::Folder().string());
        return true;
    }();
    (void)ready;
    std::string error;
    auto controller = AnimatorController::Parse(fuzz::Text(data, size), "animation/fuzz.json", error);
    if (!controller && error.rfind("animation/fuzz.json", 0) != 0) __builtin_trap();
    if (controller && controller->states.empty()) __builtin_trap();
    return 0;
}
