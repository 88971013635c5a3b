// hushrun --validate: every file of the content folder, every error.
#include "app/validate.h"

#include <algorithm>
#include <filesystem>

#include "engine/animation/animator_controller.h"
#include "engine/core/assets.h"
#include "engine/core/content.h"
#include "engine/render/sprite.h"
#include "game/enemies/guard_content_check.h"
#include "game/flow/level_content_check.h"
#include "game/flow/level_loader.h"
#include "game/player/controls_content_check.h"
#include "game/player/runner_content_check.h"

namespace app {

std::string InstalledContentDir(const std::string& exe) {
    std::error_code ec;
    const std::filesystem::path installed =
        std::filesystem::path(exe).parent_path().parent_path() / "share" / "hushrun" / "content";
    if (std::filesystem::is_regular_file(installed / "project.json", ec)) return installed.string();
    return "";
}

std::string DefaultContentDir() {
    // An installed game keeps its content in the data folder beside its binary's
    // (<prefix>/bin/hushrun and <prefix>/share/hushrun/content), so it runs without flags
    // wherever the package put it; a build tree uses the source tree's.
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        std::string installed = InstalledContentDir(exe.string());
        if (!installed.empty()) return installed;
    }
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
    // The level scenes are the loader's list; they get the level rules on top.
    std::vector<std::string> levels;
    const std::string loaderPath = "assets/level_loader.json";
    if (Content::FileExists(loaderPath))
        if (auto* loader = engine::Assets::Load<game::LevelLoader>(loaderPath)) {
            game::LevelContentCheck::CheckLoader(loaderPath, *loader, errors);
            for (const auto& s : loader->scenes) levels.push_back(s.scenePath);
        }
    for (const std::string& path : Content::ListFiles("scenes"))
        Content::CheckFile(path, errors, [&](const std::vector<engine::GameObject*>& objects) {
            game::RunnerContentCheck::Check(path, objects, errors);
            game::ControlsContentCheck::CheckScene(path, objects, errors);
            game::GuardContentCheck::Check(path, objects, errors);
            if (std::find(levels.begin(), levels.end(), path) != levels.end())
                game::LevelContentCheck::Check(path, objects, errors);
        });
    // Sprites and animation are read by their own loaders; their errors name file and key.
    // Their lines are "file: what"; the file becomes a content path again.
    auto add = [&](const std::string& line) {
        std::string text = line;
        if (text.starts_with(Content::Root() + "/")) text.erase(0, Content::Root().size() + 1);
        const size_t colon = text.find(": ");
        if (colon == std::string::npos)
            errors.push_back({"", "", text});
        else
            errors.push_back({text.substr(0, colon), "", text.substr(colon + 2)});
    };
    // A content folder without sprites is fine; one with them has each checked.
    if (std::filesystem::is_directory(Content::Root() + "/sprites", ec)) {
        std::vector<std::string> spriteErrors;
        engine::SpriteLibrary::LoadFolder(Content::Root() + "/sprites", spriteErrors);
        for (const std::string& e : spriteErrors) add(e);
    }
    for (const std::string& path : Content::ListFiles("animation")) {
        std::string error;
        const bool ok = path.starts_with("animation/clips/")
                            ? engine::AnimatorController::LoadClip(path, error) != nullptr
                            : engine::AnimatorController::Load(path, error) != nullptr;
        if (!ok) add(error);
    }
    engine::DropRepeatedErrors(errors);
    return errors;
}

}  // namespace app
