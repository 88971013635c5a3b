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

// The default content folder: the repository's content/.
std::string DefaultContentDir();

}  // namespace app
