// The scene build list and scene loading. Loads take effect at the start of the next frame.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/scene.h"

namespace engine {

class GameObject;
class Transform;

enum class LoadSceneMode { Single, Additive };

// One entry of the build list: its build index is its position.
struct SceneEntry {
    std::string name;  // file stem
    std::string path;  // content path, e.g. "scenes/start.json"
};

class SceneManager {
public:
    // Builds the objects of a scene into `scene` (objects created now wake after the build).
    using SceneBuilder = std::function<void(Scene scene)>;
    // Turns a content path into a builder; returns an empty builder and sets `error` when the
    // scene cannot load (then nothing is unloaded and the game stays where it is).
    using SceneResolver = std::function<SceneBuilder(const std::string& path, std::string& error)>;

    static void SetBuildList(std::vector<SceneEntry> entries);
    static const std::vector<SceneEntry>& BuildList();
    static int sceneCountInBuildSettings() { return static_cast<int>(BuildList().size()); }

    // A scene made by code, found by `nameOrPath` like a content scene (tests, built-in demos).
    static void RegisterSceneFactory(const std::string& nameOrPath, SceneBuilder builder);
    // The content loader; consulted for scenes without a factory.
    static void SetSceneResolver(SceneResolver resolver);

    // Requests a load by build index, by name or by path; it happens at the start of the next
    // frame. Returns false (and logs) when no such scene is known.
    static bool LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    static bool LoadScene(const std::string& nameOrPath,
                          LoadSceneMode mode = LoadSceneMode::Single);
    static bool LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single) {
        return LoadScene(buildIndex, mode);
    }
    static bool LoadSceneAsync(const std::string& nameOrPath,
                               LoadSceneMode mode = LoadSceneMode::Single) {
        return LoadScene(nameOrPath, mode);
    }
    // Loads at once (start-up and tests); returns false with `error` set when it cannot.
    static bool LoadSceneNow(const std::string& nameOrPath, LoadSceneMode mode, std::string& error);

    static Scene GetActiveScene();
    static bool SetActiveScene(Scene scene);
    static int sceneCount();
    static Scene GetSceneAt(int i);
    static Scene GetSceneByName(const std::string& name);
    // An empty scene, loaded additively and made active when none is.
    static Scene CreateScene(const std::string& name);
    static bool HasPendingLoad();

    // Raised with (previous, next) before any component of the new scene wakes.
    static inline Event<Scene, Scene> activeSceneChanged;
    // Raised after the new scene's objects have woken.
    static inline Event<Scene, LoadSceneMode> sceneLoaded;
    static inline Event<Scene> sceneUnloaded;

    // Every loaded scene, in load order.
    static std::vector<SceneData*> LoadedScenes();
    // Resolves a name or path to a build-list path (or a factory key); "" when unknown.
    static std::string Resolve(const std::string& nameOrPath);
};

}  // namespace engine
