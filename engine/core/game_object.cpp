// Game objects, activation and component management.
#include "engine/core/game_object.h"

#include "engine/core/internal/lifecycle.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/internal/scene_manager_internal.h"

namespace engine {

namespace {
void SetHierarchyActive(GameObject* go, bool parentActive);
}

GameObject* GameObject::Create(std::string name) {
    Scene active = SceneManager::GetActiveScene();
    if (!active.IsValid()) active = SceneManager::CreateScene("Untitled");
    return Create(std::move(name), active);
}

GameObject* GameObject::Create(std::string name, Scene scene, const TypeInfo& transformType) {
    auto* go = new GameObject();
    go->name = std::move(name);
    SceneData* data = scene.Data();
    if (!data) data = SceneManagerInternal::TemplateStore();
    go->scene_ = data;
    data->roots.push_back(go);
    if (data->loading) data->created.push_back(go);
    Object* made = transformType.IsA(Transform::StaticType()) ? transformType.Create() : nullptr;
    auto* t = dynamic_cast<Transform*>(made);
    if (!t) {
        delete made;
        Log::Error("GameObject", "'" + transformType.Name() + "' is not a transform type");
        t = new Transform();
    }
    t->gameObject_ = go;
    t->name = go->name;
    go->transform_ = t;
    go->components_.push_back(t);
    // Objects of a loading scene or the template store wake later (or never).
    go->activeInHierarchy_ = !data->loading && !data->isTemplateStore;
    return go;
}

GameObject::~GameObject() {
    for (Component* c : components_) delete c;
}

Scene GameObject::scene() const {
    if (!scene_ || scene_->isTemplateStore) return Scene();
    return Scene::FromHandle(scene_->handle);
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value || IsDestroyed()) return;
    activeSelf_ = value;
    Lifecycle::RefreshActive(this);
}

void Lifecycle::RefreshActive(GameObject* go) {
    if (go->scene_->loading || go->scene_->isTemplateStore) return;
    Transform* p = go->transform()->parent();
    SetHierarchyActive(go, p ? p->gameObject()->activeInHierarchy() : true);
}

namespace {
// Brings activeInHierarchy up to date down the tree, waking or disabling as the flag changes.
// Parents go first: a parent's OnEnable sees its children still inactive, as when they load.
void SetHierarchyActive(GameObject* go, bool parentActive) {
    Ref<GameObject> self(go);
    bool now = parentActive && go->activeSelf();
    bool was = go->activeInHierarchy();
    if (now != was) {
        Lifecycle::SetActiveFlag(go, now);
        if (now)
            Lifecycle::ObjectActivated(go);
        else
            Lifecycle::ObjectDeactivated(go);
    }
    if (!self) return;
    Transform* t = go->transform();
    for (int i = 0; i < t->childCount(); ++i) {
        Ref<Transform> child(t->GetChild(i));
        SetHierarchyActive(child->gameObject(), go->activeInHierarchy());
        if (!self) return;
    }
}
}  // namespace

Component* GameObject::AddComponent(const TypeInfo& type) {
    if (IsDestroyed()) return nullptr;
    if (type.IsA(Transform::StaticType())) {
        Log::Error("GameObject", "'" + name + "' already has a transform");
        return nullptr;
    }
    Object* made = type.Create();
    auto* c = dynamic_cast<Component*>(made);
    if (!c) {
        delete made;
        Log::Error("GameObject", "cannot add '" + type.Name() + "' to '" + name +
                                     "': not a component type that can be created");
        return nullptr;
    }
    c->gameObject_ = this;
    c->name = name;
    components_.push_back(c);
    // Its Awake may destroy it (or the whole object) at once; then the caller gets null.
    const Ref<Component> added(c);
    Lifecycle::ComponentAdded(c);
    return added.Get();
}

Component* GameObject::GetComponent(std::string_view typeName) const {
    for (Component* c : components_)
        if (!c->IsDestroyed() && c->GetTypeInfo()->IsNamed(typeName)) return c;
    return nullptr;
}

GameObject* GameObject::Find(std::string_view name) {
    GameObject* found = nullptr;
    for (SceneData* s : SceneManager::LoadedScenes()) {
        for (GameObject* root : s->roots) {
            root->VisitHierarchy(false, [&](const GameObject& g) {
                if (g.name == name) found = const_cast<GameObject*>(&g);
                return found != nullptr;
            });
            if (found) return found;
        }
    }
    return nullptr;
}

Transform* Component::transform() const {
    return gameObject_ ? gameObject_->transform() : nullptr;
}

Component* Component::GetComponent(std::string_view typeName) const {
    return gameObject_->GetComponent(typeName);
}

void Behaviour::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    if (IsDestroyed() || !awakened_ || !gameObject()->activeInHierarchy()) return;
    if (value)
        Lifecycle::Enable(this);
    else
        Lifecycle::Disable(this);
}

bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && gameObject() && gameObject()->activeInHierarchy();
}

CoroutineHandle Behaviour::StartCoroutine(Coroutine routine) {
    return Lifecycle::AddRoutine(this, std::move(routine));
}
void Behaviour::StopCoroutine(CoroutineHandle handle) {
    Lifecycle::StopRoutine(this, handle);
}
void Behaviour::StopAllCoroutines() {
    Lifecycle::StopRoutines(this);
}

void Destroy(Object* obj, float delay) {
    Lifecycle::ScheduleDestroy(obj, delay);
}
void DestroyImmediate(Object* obj) {
    Lifecycle::DestroyNow(obj);
}

}  // namespace engine
