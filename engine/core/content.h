// Content files: the content folder, project settings, and scenes built from their JSON files.
// Every problem is reported as a ContentError naming the file, the JSON pointer and what was
// expected; a scene with any error does not load.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/content_error.h"

namespace engine {

class GameObject;

class Content {
public:
    // The content folder (default: the repository's content/). Paths in files are relative to it.
    static void SetRoot(const std::string& dir);
    static const std::string& Root();
    // A path that PathError refuses maps to "", which names no file.
    static std::string FullPath(const std::string& contentPath);
    static bool FileExists(const std::string& contentPath);
    // Why a content path is refused, or "" for a relative path that stays inside the content
    // folder: absolute paths and ".." parts would reach outside it.
    static std::string PathError(const std::string& contentPath);
    // The error for a path that names no file: PathError when it is refused, else "dangling
    // reference: there is no <what> '<path>'".
    static std::string MissingMessage(const std::string& contentPath, const std::string& what);

    // Reads project.json into ProjectSettings::Current() and installs what other parts need from
    // it: layer names, the build list, the fixed time step. False with errors when it is broken
    // (nothing is installed then).
    static bool LoadProject(std::vector<ContentError>& errors,
                            const std::string& path = "project.json");
    // Makes SceneManager::LoadScene of a content path build that scene from its file. The file is
    // read and checked before anything is unloaded; a scene with errors logs them and does not
    // load.
    static void InstallSceneResolver();
    // LoadProject and InstallSceneResolver.
    static bool Initialize(std::vector<ContentError>& errors);

    // Builds a scene or prefab file off-stage and throws the result away: its errors, nothing
    // else (the validator).
    static bool CheckFile(const std::string& path, std::vector<ContentError>& errors);
    // The same, handing the built objects (creation order, parents first; templates that never
    // woke) to `inspect` before they are thrown away, when the file built without errors.
    static bool CheckFile(const std::string& path, std::vector<ContentError>& errors,
                          const std::function<void(const std::vector<GameObject*>&)>& inspect);

    // Every .json file under a content sub-folder ("scenes"), as content paths, sorted.
    static std::vector<std::string> ListFiles(const std::string& folder);

    // Forgets cached documents (prefab files read by scenes); tests that rewrite files use it.
    static void ClearCache();
};

}  // namespace engine
