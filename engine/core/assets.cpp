// The asset registry: data assets from content/assets, prefab templates and asset clones.
#include "engine/core/assets.h"

#include <map>
#include <set>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/core/class_description.h"
#include "engine/core/content.h"
#include "engine/core/internal/content_internal.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace engine {

namespace {

// Loads data assets and prefab templates by content path and keeps them for later calls, together
// with the clones made from assets. The static methods share one State: a load looks there first,
// reads the file only if it finds neither a live result nor a recorded failure, and notes the
// outcome. Clones are kept apart from loaded assets and are found by neither path nor name.
// UnloadAll frees what is held and starts again from an empty State.
struct State {
    std::vector<DataAsset*> loaded;  // owned
    std::unordered_map<std::string, DataAsset*> byPath;
    std::set<std::string> failed;
    std::vector<DataAsset*> clones;  // owned
    // Held by Ref, not by bare pointer, because a template can be freed elsewhere; LoadPrefab then
    // stages the file again.
    std::map<std::string, Ref<GameObject>> prefabs;
    std::set<std::string> failedPrefabs;
    // Paths whose staging is under way, which is how a prefab that reaches itself is caught.
    std::set<std::string> loadingPrefabs;
};

State& S() {
    static State s;
    return s;
}

void LogErrors(const std::vector<ContentError>& errors) {
    for (const ContentError& e : errors) Log::Error("Assets", e.ToString());
}

std::vector<std::string> AssetTypeNames() {
    std::vector<std::string> names;
    for (const TypeInfo* t : TypeRegistry::All())
        if (t->IsA(DataAsset::StaticType()) && !t->IsAbstract()) names.push_back(t->Name());
    return names;
}

// Creates the asset a file names, or null after an error.
DataAsset* CreateFromFile(const DataValue& root, ReadContext& ctx) {
    if (!root.IsObject()) {
        ctx.ExpectError(root, "an object { \"type\": name, \"fields\": { ... } }");
        return nullptr;
    }
    // An unknown key does not stop the creation, so later mistakes are reported in the same pass;
    // the error still makes Load throw the asset away.
    root.ForEachMember([&](const std::string& key, const DataValue& v) {
        if (key != "type" && key != "fields") {
            ctx.Error(v, "unknown key '" + key + "' of a data asset" +
                             DidYouMean(key, {"type", "fields"}));
        }
    });
    DataValue typeValue = root.Member("type");
    if (!typeValue.IsString()) {
        ctx.ExpectError(typeValue.IsPresent() ? typeValue : root, "a \"type\" name");
        return nullptr;
    }
    const std::string& name = typeValue.AsString();
    const TypeInfo* type = TypeRegistry::Find(name);
    if (!type || !type->IsA(DataAsset::StaticType())) {
        ctx.Error(typeValue, (type ? "'" + name + "' is not a data asset type"
                                   : "unknown data asset type '" + name + "'") +
                                 DidYouMean(name, AssetTypeNames()));
        return nullptr;
    }
    auto* asset = dynamic_cast<DataAsset*>(type->Create());
    if (!asset) ctx.Error(typeValue, "'" + name + "' cannot be created (it is abstract)");
    return asset;
}

}  // namespace

DataAsset* Assets::Load(const std::string& path, std::vector<ContentError>& errors) {
    auto& s = S();
    if (auto it = s.byPath.find(path); it != s.byPath.end()) return it->second;
    // No error is added this time; the first attempt reported it.
    if (s.failed.count(path)) return nullptr;
    // The caller's list may already hold errors of other files, as in LoadAll, so only growth past
    // this size counts as a failure here.
    size_t before = errors.size();
    auto doc = content_internal::ParseFile(path, errors, false);
    if (!doc) {
        s.failed.insert(path);
        return nullptr;
    }
    ReadContext ctx(errors);
    static const std::string emptyPointer;
    DataValue root = DataValue::Root(doc.get(), &path, &emptyPointer);
    DataAsset* asset = CreateFromFile(root, ctx);
    if (!asset) {
        s.failed.insert(path);
        return nullptr;
    }
    asset->name = content_internal::StemOf(path);
    asset->assetPath = path;
    // Listed before its fields are read, so assets that refer to each other load.
    s.byPath[path] = asset;
    if (DataValue fields = root.Member("fields"); fields.IsPresent())
        ReadFields(*asset, fields, ctx);
    // Catches unknown top-level keys as well as bad fields. The early entry has to go too, or
    // byPath would hand out a freed asset.
    if (errors.size() > before) {
        s.byPath.erase(path);
        s.failed.insert(path);
        delete asset;
        return nullptr;
    }
    s.loaded.push_back(asset);
    // Runs last, when the fields are read and the asset is in both byPath and loaded.
    asset->OnLoaded();
    return asset;
}

DataAsset* Assets::Load(const std::string& path) {
    std::vector<ContentError> errors;
    DataAsset* a = Load(path, errors);
    LogErrors(errors);
    return a;
}

DataAsset* Assets::Get(const std::string& path) {
    auto& s = S();
    auto it = s.byPath.find(path);
    return it == s.byPath.end() ? nullptr : it->second;
}

DataAsset* Assets::Find(std::string_view name) {
    // Files with the same stem in different folders share a name; the one that finished loading
    // first is found.
    for (DataAsset* a : S().loaded)
        if (a->name == name) return a;
    return nullptr;
}

const std::vector<DataAsset*>& Assets::Loaded() {
    return S().loaded;
}

bool Assets::LoadAll(std::vector<ContentError>& errors) {
    bool ok = true;
    // Goes on after a failure, so the other files still load and report their own errors.
    for (const std::string& path : Content::ListFiles("assets"))
        if (!Load(path, errors)) ok = false;
    return ok;
}

GameObject* Assets::LoadPrefab(const std::string& path, std::vector<ContentError>& errors) {
    auto& s = S();
    if (auto it = s.prefabs.find(path); it != s.prefabs.end()) {
        if (GameObject* root = it->second.Get()) return root;
        s.prefabs.erase(it);  // its template was freed (an engine reset)
    }
    if (s.failedPrefabs.count(path)) return nullptr;
    // Prefab A staging B, which asks for A again, ends here instead of recursing without end.
    if (s.loadingPrefabs.count(path)) {
        errors.push_back({path, "", "prefab refers to itself while loading (a cycle)"});
        return nullptr;
    }
    s.loadingPrefabs.insert(path);
    content_internal::Staged staged;
    bool ok = content_internal::StageFile(path, true, staged, errors);
    // Cleared on success and failure alike, or a later load would be taken for a cycle.
    s.loadingPrefabs.erase(path);
    if (!ok) {
        s.failedPrefabs.insert(path);
        return nullptr;
    }
    s.prefabs[path] = Ref<GameObject>(staged.roots.front());
    return staged.roots.front();
}

GameObject* Assets::LoadPrefab(const std::string& path) {
    std::vector<ContentError> errors;
    GameObject* root = LoadPrefab(path, errors);
    LogErrors(errors);
    return root;
}

std::string Assets::PrefabPathOf(const GameObject* root) {
    if (!root) return "";
    for (auto& [path, ref] : S().prefabs)
        if (ref.Get() == root) return path;
    return "";
}

DataAsset* Assets::Clone(const DataAsset& original, std::string name) {
    auto* copy = dynamic_cast<DataAsset*>(original.GetTypeInfo()->Create());
    if (!copy) {
        Log::Error("Assets", "cannot clone '" + original.name + "': its class '" +
                                 original.GetTypeInfo()->Name() + "' cannot be created");
        return nullptr;
    }
    CopyFields(original, *copy);
    // An asset named "Coins", cloned without a name, becomes "Coins (Clone)".
    copy->name = name.empty() ? original.name + " (Clone)" : std::move(name);
    copy->assetPath.clear();
    S().clones.push_back(copy);
    copy->OnLoaded();
    return copy;
}

const std::vector<DataAsset*>& Assets::Clones() {
    return S().clones;
}

void Assets::DestroyClone(DataAsset* clone) {
    auto& c = S().clones;
    // Compares addresses only, so null or a pointer that is not a listed clone is ignored without
    // being read.
    auto it = std::find(c.begin(), c.end(), clone);
    if (it == c.end()) return;
    c.erase(it);
    delete clone;
}

void Assets::UnloadAll() {
    auto& s = S();
    for (DataAsset* a : s.loaded) delete a;
    for (DataAsset* a : s.clones) delete a;
    for (auto& [path, ref] : s.prefabs)
        if (GameObject* root = ref.Get()) DestroyImmediate(root);
    // Also drops the failure sets, so broken files are read again on the next load.
    s = State();
}

}  // namespace engine
