// hushrun --validate: every file of the content folder, every error.
#include "app/validate.h"

#include <filesystem>

#include "engine/core/assets.h"
#include "engine/core/content.h"
#include "engine/render/sprite.h"
#include "game/player/controls_content_check.h"
#include "game/enemies/guard_content_check.h"
#include "game/player/runner_content_check.h"

namespace app {

std::string DefaultContentDir() {
    return HUSHRUN_SOURCE_DIR "/content";
}

std::vector<engine::ContentError> ValidateContent(const std::string& dir) {
    using engine::Content;
    std::vector<engine::ContentError> errors;
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) {
        errors.push_back({dir, "", "there is no content folder here"});
        return errors;
    }
    Content::SetRoot(dir);
    engine::SpriteLibrary::Unload();  // sprite names resolve in this folder's sprites/
    // The project first: scenes name its layers.
    Content::LoadProject(errors);
    engine::Assets::LoadAll(errors);
    for (const std::string& path : Content::ListFiles("prefabs")) {
        engine::GameObject* root = engine::Assets::LoadPrefab(path, errors);
        game::RunnerContentCheck::CheckPrefab(path, root, errors);
        game::ControlsContentCheck::CheckPrefab(path, root, errors);
        game::GuardContentCheck::CheckPrefab(path, root, errors);
    }
    for (const std::string& path : Content::ListFiles("scenes"))
        Content::CheckFile(path, errors, [&](const std::vector<engine::GameObject*>& objects) {
            game::RunnerContentCheck::Check(path, objects, errors);
            game::ControlsContentCheck::CheckScene(path, objects, errors);
            game::GuardContentCheck::Check(path, objects, errors);
        });
    return errors;
}

}  // namespace app
