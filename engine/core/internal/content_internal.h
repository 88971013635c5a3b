// Engine internals shared by the content loaders: reading JSON files and building scene and
// prefab files into detached objects. Not for game code.
#pragma once

#ifndef HUSHRUN_ENGINE_INTERNALS
#error "engine internals: code outside the engine uses the modules' public headers"
#endif

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/content_error.h"

namespace engine {

class GameObject;

namespace content_internal {

// Parses JSON text strictly (json_document.cpp): false, `out` null and one error naming `file`
// with the line and column when it is malformed.
bool ParseJsonText(const std::string& text, const std::string& file, nlohmann::json& out,
                   std::vector<ContentError>& errors);

// Reads and parses a content file; null (with an error giving line and column for malformed
// JSON) when it cannot. With `cache`, a file is read once per run.
std::shared_ptr<const nlohmann::json> ParseFile(const std::string& path,
                                                std::vector<ContentError>& errors, bool cache);
void ClearParseCache();

// Objects built from a file, not yet in any scene (template objects).
struct Staged {
    std::vector<GameObject*> roots;
    std::vector<GameObject*> created;  // creation order: parents before children
};
// Builds a scene file (or a prefab file, which must have exactly one root) into template
// objects. On any error destroys what it built and returns false.
bool StageFile(const std::string& path, bool isPrefab, Staged& out,
               std::vector<ContentError>& errors);
void DestroyStaged(Staged& staged);

// "scenes/demo.json" -> "demo".
std::string StemOf(const std::string& path);

}  // namespace content_internal
}  // namespace engine
