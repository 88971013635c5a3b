// hushrun --validate: loads every content file and lists every error.
#pragma once

#include <string>
#include <vector>

#include "engine/core/content_error.h"

namespace app {

// Loads project.json, every data asset, every prefab, every scene, the sprites and the animator
// controllers and clips of the content folder `dir` and returns all errors found (empty when the
// content is sound). Leaves `dir` as the content
// root.
std::vector<engine::ContentError> ValidateContent(const std::string& dir);

// <prefix>/share/hushrun/content for the binary at <prefix>/bin/<exe> when that folder holds a
// project.json, else "".
std::string InstalledContentDir(const std::string& exe);
// The default content folder: the installed one beside this binary, else the repository's
// content/.
std::string DefaultContentDir();

}  // namespace app
