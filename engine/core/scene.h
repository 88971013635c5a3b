// A scene is a handle to one loaded instance of a scene file (or built-in scene): reloading makes
// a new instance with a new handle.
#pragma once

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace engine {

class GameObject;
struct SceneData;

class Scene {
public:
    Scene() = default;

    // True while this instance is loaded.
    bool IsValid() const;
    bool isLoaded() const { return IsValid(); }
    // Name (file stem), content path and build index stay readable after unload; "" / -1 for
    // the invalid scene.
    const std::string& name() const;
    const std::string& path() const;
    int buildIndex() const;
    int handle() const { return handle_; }
    std::vector<GameObject*> GetRootGameObjects() const;
    int rootCount() const;

    bool operator==(const Scene& o) const { return handle_ == o.handle_; }
    bool operator!=(const Scene& o) const { return handle_ != o.handle_; }

    // Internal: the live data of a loaded scene, null otherwise.
    SceneData* Data() const;
    static Scene FromHandle(int handle) {
        Scene s;
        s.handle_ = handle;
        return s;
    }

private:
    int handle_ = 0;
};

// The live part of a loaded scene. Owned by the scene manager.
struct SceneData {
    int handle = 0;
    std::vector<GameObject*> roots;  // owned; in creation (file) order
    // While set, objects created in this scene wait to wake until the load finishes.
    bool loading = false;
    // Objects created during the load, in creation order, for the wake pass.
    std::vector<GameObject*> created;
    // The detached holder of template objects: never loaded, never wakes.
    bool isTemplateStore = false;

    // Takes go out of roots. Searched from the end: objects mostly leave soon after they came
    // (a new child is parented, staged files and scenes are torn down newest first), so big
    // files load and unload in linear time.
    void RemoveRoot(GameObject* go) {
        auto it = std::find(roots.rbegin(), roots.rend(), go);
        if (it != roots.rend()) roots.erase(std::next(it).base());
    }
};

}  // namespace engine
