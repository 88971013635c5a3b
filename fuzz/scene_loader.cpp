// The scene and prefab loader: the input is both a scene and a prefab of the content folder, so
// an instance of "prefabs/fuzz.json" expands the input into itself (cycles, depth and size
// bounds). Checked as the validator does, then loaded and unloaded as the game does.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/content.h"
#include "engine/core/engine.h"
#include "engine/core/internal/scene_manager_internal.h"
#include "engine/core/scene_manager.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace engine;
    static const bool ready = [] {
        Content::SetRoot(fuzz::Folder().string());
        fuzz::WriteFile(fuzz::Folder() / "project.json",
                        reinterpret_cast<const uint8_t*>("{}"), 2);
        std::vector<ContentError> errors;
        Content::Initialize(errors);
        return true;
    }();
    (void)ready;
    fuzz::WriteFile(fuzz::Folder() / "scenes/fuzz.json", data, size);
    fuzz::WriteFile(fuzz::Folder() / "prefabs/fuzz.json", data, size);
    Content::ClearCache();
    std::vector<ContentError> errors;
    const bool sound = Content::CheckFile("scenes/fuzz.json", errors);
    Content::CheckFile("prefabs/fuzz.json", errors);
    std::string error;
    const bool loaded = SceneManager::LoadSceneNow("scenes/fuzz.json", LoadSceneMode::Single, error);
    // The validator and the game must agree on whether the file is sound.
    if (sound != loaded) __builtin_trap();
    engine::SceneManagerInternal::UnloadAll();
    return 0;
}
