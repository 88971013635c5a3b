// The asset registry: data assets loaded once per run from content/assets and shared by every
// scene, prefab templates from content/prefabs, and clones of assets made at run time.
//
// Assets are named by their file stem (asset->name), which keys anything they persist. The
// registry owns every asset, clone and prefab template: Destroy on a clone hands it back here,
// Destroy on any other data asset is refused with an error.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/content_error.h"
#include "engine/core/data_asset.h"

namespace engine {

class GameObject;

class Assets {
public:
    // The data asset at a content path ("assets/variables/Coins.json"), loading it on first use
    // (then OnLoaded runs). Null when the file is missing or broken; the errors are appended (or
    // logged, without a list). A file that failed once is not read again.
    static DataAsset* Load(const std::string& path, std::vector<ContentError>& errors);
    static DataAsset* Load(const std::string& path);
    template <class T>
    static T* Load(const std::string& path) {
        return dynamic_cast<T*>(Load(path));
    }
    // An asset already loaded, by content path or by name (file stem); null when not loaded.
    static DataAsset* Get(const std::string& path);
    static DataAsset* Find(std::string_view name);
    template <class T>
    static T* Find(std::string_view name) {
        return dynamic_cast<T*>(Find(name));
    }
    // Every asset loaded from a file, in load order (clones are not in it).
    static const std::vector<DataAsset*>& Loaded();
    // Loads every .json under assets/; false when any failed (all errors appended).
    static bool LoadAll(std::vector<ContentError>& errors);

    // The template root of a prefab file ("prefabs/coin.json"): detached objects that never
    // wake, for Instantiate. Null when missing or broken.
    static GameObject* LoadPrefab(const std::string& path, std::vector<ContentError>& errors);
    static GameObject* LoadPrefab(const std::string& path);
    // The prefab path of a template root; "" for other objects.
    static std::string PrefabPathOf(const GameObject* root);

    // A copy of an asset with every described field copied (references kept as they are), named
    // `name` (default: the original's name + " (Clone)"); OnLoaded runs on it. Owned here.
    static DataAsset* Clone(const DataAsset& original, std::string name = "");
    static const std::vector<DataAsset*>& Clones();
    static void DestroyClone(DataAsset* clone);

    // Frees every asset, clone and prefab template and forgets failures (tests, shutdown).
    static void UnloadAll();
};

// A clone of a data asset owned by the asset system (see Assets::Clone).
template <class T>
T* GetClone(const T& original, std::string name = "") {
    return static_cast<T*>(Assets::Clone(original, std::move(name)));
}

}  // namespace engine
