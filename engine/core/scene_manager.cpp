// Scene records, the build list and the load sequence: unload, create, announce the change, wake,
// announce the load.
#include "engine/core/scene_manager.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <unordered_set>

#include "engine/core/internal/content_internal.h"
#include "engine/core/internal/scene_manager_internal.h"
#include "engine/core/game_object.h"
#include "engine/core/internal/lifecycle.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {

namespace {

// Keeps a process-wide table of scenes and swaps them in and out. LoadScene only resolves and
// stores a request; ProcessPendingLoad later takes it and runs LoadSceneNow, which finds a
// builder, unloads what a single load replaces, adds a record, builds the objects and wakes them
// between two events. All of this shares the State behind S(): a handle indexes records, loaded
// lists the handles of live scenes, and active is one of those or 0. Template objects sit in a
// separate store until AdoptTemplates moves them into a scene.
constexpr size_t SPARE_ROOTS = 256;

// Every scene instance made in this run; handle = index + 1. Kept after unload so old handles
// still tell their name.
struct SceneRecord {
    std::string name;
    std::string path;
    // Taken once at load time, so a later SetBuildList does not change it.
    int buildIndex = -1;
    // Held on the heap because records may reallocate when a scene is added, while game objects
    // and a running load keep plain SceneData pointers.
    std::unique_ptr<SceneData> data;  // null once unloaded
};

struct PendingLoad {
    std::string key;  // resolved path or factory key
    LoadSceneMode mode;
};

struct State {
    std::vector<SceneEntry> buildList;
    std::map<std::string, SceneManager::SceneBuilder> factories;
    SceneManager::SceneResolver resolver;
    std::vector<SceneRecord> records;
    std::vector<int> loaded;  // handles, in load order
    // 0 means that no scene is active; real handles start at 1.
    int active = 0;
    // A single slot: a second request before the next frame replaces the first.
    std::optional<PendingLoad> pending;
    // Has no record, so no handle leads to it and LoadedScenes leaves it out.
    SceneData templates;
};

// Built on first use, so factories or a resolver can be set even during static initialisation.
State& S() {
    static State s = [] {
        State st;
        st.templates.isTemplateStore = true;
        return st;
    }();
    return s;
}

// Lets name() and path() return a reference for an unknown handle, where a temporary would dangle.
const std::string& Empty() {
    static const std::string e;
    return e;
}

// Handle 3 reads records[2]; zero, negative or too large handles give null. A non-null result may
// still be an unloaded scene. The pointer must not be kept across a load, since adding a record
// can move the vector.
const SceneRecord* RecordOf(int handle) {
    auto& s = S();
    if (handle <= 0 || handle > static_cast<int>(s.records.size())) return nullptr;
    return &s.records[static_cast<size_t>(handle - 1)];
}

// The first entry that matches by path or name wins, so of two entries with the same name only the
// lower index is found by name.
int BuildIndexOf(const std::string& key) {
    auto& list = S().buildList;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].path == key || list[i].name == key) return static_cast<int>(i);
    return -1;
}

// Wakes the objects of a freshly built scene in creation order. All flags are set first, so an
// object created while waking under a loaded parent wakes at once like any other.
void WakeObjects(const std::vector<GameObject*>& order) {
    // Refs instead of raw pointers, because a hook run by one object may destroy another that is
    // still to come.
    std::vector<Ref<GameObject>> refs(order.begin(), order.end());
    for (GameObject* go : order) {
        Transform* p = go->transform()->parent();
        bool parentActive = p ? p->gameObject()->activeInHierarchy() : true;
        Lifecycle::SetActiveFlag(go, parentActive && go->activeSelf());
    }
    for (auto& r : refs) {
        GameObject* go = r.Get();
        // Checked at this point because an earlier hook may have switched the object off since the
        // first pass.
        if (go && go->activeInHierarchy()) Lifecycle::ObjectActivated(go);
    }
}

void WakeScene(SceneData* data) {
    std::vector<GameObject*> order;
    // Swapped out so the walk runs on a private list and the scene's own list is already empty
    // when hooks run.
    order.swap(data->created);
    WakeObjects(order);
}

// Destroys the objects, drops the data, corrects loaded and active, and only then raises
// sceneUnloaded. Listeners therefore get a scene that is no longer valid but still has its name
// and path. The handle is not range-checked here.
void UnloadScene(int handle) {
    auto& s = S();
    auto& rec = s.records[static_cast<size_t>(handle - 1)];
    if (!rec.data) return;
    // Roots go one by one, newest first (each leaves from the end of the list, so a big scene
    // unloads in linear time); a hook that destroys another root must not leave us a dangling
    // one.
    while (!rec.data->roots.empty()) {
        GameObject* root = rec.data->roots.back();
        if (root->IsDestroyed())  // mid-destruction elsewhere; it is freed by that call
            rec.data->roots.pop_back();
        else
            Lifecycle::DestroyNow(root);
    }
    rec.data.reset();
    std::erase(s.loaded, handle);
    // The oldest remaining scene takes over: if 7 goes and {2, 5} remain, 2 becomes active.
    // activeSceneChanged is not raised for this.
    if (s.active == handle) s.active = s.loaded.empty() ? 0 : s.loaded.front();
    SceneManager::sceneUnloaded.Invoke(Scene::FromHandle(handle));
}

}  // namespace

bool Scene::IsValid() const {
    const SceneRecord* r = RecordOf(handle_);
    return r && r->data;
}
const std::string& Scene::name() const {
    const SceneRecord* r = RecordOf(handle_);
    return r ? r->name : Empty();
}
const std::string& Scene::path() const {
    const SceneRecord* r = RecordOf(handle_);
    return r ? r->path : Empty();
}
int Scene::buildIndex() const {
    const SceneRecord* r = RecordOf(handle_);
    return r ? r->buildIndex : -1;
}
SceneData* Scene::Data() const {
    const SceneRecord* r = RecordOf(handle_);
    return r ? r->data.get() : nullptr;
}
// Returns a copy, so the caller can walk it while roots are added, moved or destroyed.
std::vector<GameObject*> Scene::GetRootGameObjects() const {
    SceneData* d = Data();
    return d ? d->roots : std::vector<GameObject*>{};
}
int Scene::rootCount() const {
    SceneData* d = Data();
    return d ? static_cast<int>(d->roots.size()) : 0;
}

void SceneManager::SetBuildList(std::vector<SceneEntry> entries) {
    S().buildList = std::move(entries);
}
const std::vector<SceneEntry>& SceneManager::BuildList() {
    return S().buildList;
}

void SceneManager::RegisterSceneFactory(const std::string& nameOrPath, SceneBuilder builder) {
    S().factories[nameOrPath] = std::move(builder);
}

void SceneManager::SetSceneResolver(SceneResolver resolver) {
    S().resolver = std::move(resolver);
}

// The build list is asked first, so an entry there wins over a factory with the same name. The
// .json case does not check that the content exists; that shows only when the load runs.
std::string SceneManager::Resolve(const std::string& nameOrPath) {
    auto& s = S();
    int index = BuildIndexOf(nameOrPath);
    if (index >= 0) return s.buildList[static_cast<size_t>(index)].path;
    if (s.factories.count(nameOrPath)) return nameOrPath;
    // A content path outside the build list is loadable too (--scene, tests).
    if (nameOrPath.size() > 5 && nameOrPath.ends_with(".json")) return nameOrPath;
    return "";
}

bool SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
    auto& s = S();
    if (buildIndex < 0 || buildIndex >= static_cast<int>(s.buildList.size())) {
        Log::Error("SceneManager", "no scene with build index " + std::to_string(buildIndex) +
                                       " (the build list has " +
                                       std::to_string(s.buildList.size()) + ")");
        return false;
    }
    // LoadSceneNow resolves this path again, so true means that the scene is known, not that it
    // will load.
    s.pending = PendingLoad{s.buildList[static_cast<size_t>(buildIndex)].path, mode};
    return true;
}

bool SceneManager::LoadScene(const std::string& nameOrPath, LoadSceneMode mode) {
    std::string key = Resolve(nameOrPath);
    // A request stored earlier stays in place when this one is refused.
    if (key.empty()) {
        Log::Error("SceneManager", "no scene named '" + nameOrPath + "' in the build list");
        return false;
    }
    S().pending = PendingLoad{key, mode};
    return true;
}

bool SceneManager::HasPendingLoad() {
    return S().pending.has_value();
}

// Whatever can return false comes first: the key and the builder are settled before anything is
// unloaded.
bool SceneManager::LoadSceneNow(const std::string& nameOrPath, LoadSceneMode mode,
                                std::string& error) {
    auto& s = S();
    std::string key = Resolve(nameOrPath);
    if (key.empty()) {
        error = "no scene named '" + nameOrPath + "' in the build list";
        return false;
    }
    SceneBuilder builder;
    // A factory goes before the resolver. The builder is copied, so it survives if a hook clears
    // the factories during the unload.
    if (auto it = s.factories.find(key); it != s.factories.end()) {
        builder = it->second;
    } else if (s.resolver) {
        builder = s.resolver(key, error);
        if (!builder) return false;
    } else {
        error = "no loader for scene '" + key + "'";
        return false;
    }

    // Taken before unloading, because UnloadScene moves active on. After a single load, listeners
    // get a previous scene that is already unloaded.
    Scene previous = Scene::FromHandle(s.active);
    if (mode == LoadSceneMode::Single)
        while (!s.loaded.empty()) UnloadScene(s.loaded.back());

    SceneRecord rec;
    rec.path = key;
    int bi = BuildIndexOf(key);
    rec.buildIndex = bi;
    rec.name = bi >= 0 ? s.buildList[static_cast<size_t>(bi)].name : content_internal::StemOf(key);
    rec.data = std::make_unique<SceneData>();
    s.records.push_back(std::move(rec));
    int handle = static_cast<int>(s.records.size());
    SceneData* data = s.records.back().data.get();
    data->handle = handle;
    s.loaded.push_back(handle);

    // Objects made while this is set wait in data->created, so the builder can finish the
    // hierarchy before any of them wakes.
    data->loading = true;
    builder(Scene::FromHandle(handle));
    data->loading = false;
    // Any object may come to the root in play (an effect left behind where a guard fell, a coin
    // dropped): room for all of them, and for what the level's start builds, now.
    data->roots.reserve(data->roots.size() + data->created.size() + SPARE_ROOTS);

    Scene scene = Scene::FromHandle(handle);
    // An additive load takes the active role only when no scene holds it.
    if (mode == LoadSceneMode::Single || s.active == 0) {
        if (mode == LoadSceneMode::Additive) previous = Scene();
        s.active = handle;
        // Before anything wakes, so shared state is reset before components read it.
        activeSceneChanged.Invoke(previous, scene);
    }
    // Reset before waking, so components start from 0. An additive load lets the clock run on.
    if (mode == LoadSceneMode::Single) Time::timeSinceLevelLoad = 0;
    // Looked up again through the handle, since a listener of activeSceneChanged may have unloaded
    // the scene. Waking can do the same, hence the check before sceneLoaded.
    if (scene.Data()) WakeScene(scene.Data());
    if (scene.IsValid()) sceneLoaded.Invoke(scene, mode);
    return true;
}

// True only when a single load went through; an additive load gives false just like a failure or
// an empty slot.
bool SceneManagerInternal::ProcessPendingLoad() {
    auto& s = S();
    if (!s.pending) return false;
    // Copied and cleared before loading, so a hook that calls LoadScene meanwhile queues a new
    // request that is not wiped afterwards.
    PendingLoad p = *s.pending;
    s.pending.reset();
    std::string error;
    if (!SceneManager::LoadSceneNow(p.key, p.mode, error)) {
        Log::Error("SceneManager", "scene '" + p.key + "' did not load: " + error);
        return false;
    }
    return p.mode == LoadSceneMode::Single;
}

Scene SceneManager::GetActiveScene() {
    return Scene::FromHandle(S().active);
}

// Choosing the scene that is already active succeeds without an event. Otherwise active changes
// first, so listeners calling GetActiveScene see the new scene.
bool SceneManager::SetActiveScene(Scene scene) {
    auto& s = S();
    if (!scene.IsValid()) return false;
    if (s.active != scene.handle()) {
        Scene previous = Scene::FromHandle(s.active);
        s.active = scene.handle();
        activeSceneChanged.Invoke(previous, scene);
    }
    return true;
}

int SceneManager::sceneCount() {
    return static_cast<int>(S().loaded.size());
}

Scene SceneManager::GetSceneAt(int i) {
    auto& s = S();
    if (i < 0 || i >= static_cast<int>(s.loaded.size())) return Scene();
    return Scene::FromHandle(s.loaded[static_cast<size_t>(i)]);
}

// Searches in load order, so the scene loaded first wins when names repeat. Handles in loaded have
// a record, which is why there is no null check.
Scene SceneManager::GetSceneByName(const std::string& name) {
    for (int h : S().loaded)
        if (RecordOf(h)->name == name) return Scene::FromHandle(h);
    return Scene();
}

// No builder runs and sceneLoaded is not raised; the scene has an empty path and build index -1.
Scene SceneManager::CreateScene(const std::string& name) {
    auto& s = S();
    SceneRecord rec;
    rec.name = name;
    rec.data = std::make_unique<SceneData>();
    s.records.push_back(std::move(rec));
    int handle = static_cast<int>(s.records.size());
    s.records.back().data->handle = handle;
    s.loaded.push_back(handle);
    if (s.active == 0) {
        s.active = handle;
        activeSceneChanged.Invoke(Scene(), Scene::FromHandle(handle));
    }
    return Scene::FromHandle(handle);
}

// Records are kept, so handles given out before are not reused for later scenes.
void SceneManagerInternal::UnloadAll() {
    auto& s = S();
    s.pending.reset();
    while (!s.loaded.empty()) UnloadScene(s.loaded.back());
    s.active = 0;
}

void SceneManagerInternal::ClearFactories() {
    S().factories.clear();
}

// Same walk as in UnloadScene, but the store itself stays and can be filled again.
void SceneManagerInternal::ClearTemplates() {
    auto& t = S().templates;
    while (!t.roots.empty()) {
        if (t.roots.back()->IsDestroyed())
            t.roots.pop_back();
        else
            Lifecycle::DestroyNow(t.roots.back());
    }
}

// Moves objects from the template store into a scene: roots are taken off the store's list, and
// each object in created gets the new scene pointer. If the scene is unloaded, the objects stay in
// the store.
void SceneManagerInternal::AdoptTemplates(const std::vector<GameObject*>& roots,
                                          const std::vector<GameObject*>& created, Scene scene,
                                          Transform* parent) {
    SceneData* data = scene.Data();
    if (!data) return;
    auto& store = S().templates;
    const std::unordered_set<GameObject*> adopted(roots.begin(), roots.end());
    std::erase_if(store.roots, [&](GameObject* g) { return adopted.count(g) > 0; });
    // Must come before SetParent, which takes a parentless object off the roots of whatever scene_
    // points to.
    for (GameObject* go : created) go->scene_ = data;
    bool wasLoading = data->loading;
    // Held as loading while re-parenting, so nothing wakes before everything is in place.
    data->loading = true;
    for (GameObject* r : roots) {
        // Listed as a root even when a parent follows, because SetParent expects to find it there
        // and removes it.
        data->roots.push_back(r);
        if (parent) r->transform()->SetParent(parent, false);
    }
    data->loading = wasLoading;
    // During a build the objects join the list that the outer load wakes; otherwise they wake now.
    if (wasLoading)
        data->created.insert(data->created.end(), created.begin(), created.end());
    else
        WakeObjects(created);
}

SceneData* SceneManagerInternal::TemplateStore() {
    return &S().templates;
}

std::vector<SceneData*> SceneManager::LoadedScenes() {
    std::vector<SceneData*> out;
    for (int h : S().loaded)
        if (SceneData* d = Scene::FromHandle(h).Data()) out.push_back(d);
    return out;
}

}  // namespace engine
