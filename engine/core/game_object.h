// Game objects: a name, a layer, a tag, an active flag, a transform and an ordered list of
// components. Objects belong to a scene, which owns them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"

namespace engine {

class GameObject : public Object {
    HUSHRUN_TYPE(GameObject, Object)

public:
    ~GameObject() override;

    // A new active root object with a Transform in the active scene. Components added to an
    // active object wake at once (Awake, OnEnable).
    static GameObject* Create(std::string name = "GameObject");
    // A new root object in `scene` whose transform is of `transformType` (Transform or a class
    // derived from it, e.g. RectTransform). An invalid scene gives a detached template object
    // that never wakes (prefab originals); DestroyImmediate frees it.
    static GameObject* Create(std::string name, Scene scene,
                              const TypeInfo& transformType = Transform::StaticType());

    Transform* transform() const { return transform_; }
    Scene scene() const;

    int layer = 0;  // 0..31
    std::string tag = "Untagged";
    bool CompareTag(std::string_view t) const { return tag == t; }

    bool activeSelf() const { return activeSelf_; }
    // Active itself, every parent active, and in a loaded scene.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Activation cascades to children: components of objects that become active in the
    // hierarchy wake or get OnEnable; those that stop get OnDisable and lose their routines.
    void SetActive(bool value);

    template <class T>
    T* AddComponent() {
        return static_cast<T*>(AddComponent(T::StaticType()));
    }
    // Adds a component of a registered type; null (and an error logged) for abstract types or a
    // second transform.
    Component* AddComponent(const TypeInfo& type);

    template <class T>
    T* GetComponent() const {
        for (Component* c : components_)
            if (auto* t = dynamic_cast<T*>(c); t && !c->IsDestroyed()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        AppendComponents(out);
        return out;
    }
    // Depth first from this object; inactive objects are skipped unless asked for.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        VisitHierarchy(includeInactive, [&](const GameObject& g) {
            found = g.GetComponent<T>();
            return found != nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        VisitHierarchy(includeInactive, [&](const GameObject& g) {
            g.AppendComponents(out);
            return false;
        });
        return out;
    }
    // This object, then its parents.
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = transform_; t; t = t->parent())
            if (T* c = t->gameObject()->GetComponent<T>()) return c;
        return nullptr;
    }
    // By class name (the class or one of its bases).
    Component* GetComponent(std::string_view typeName) const;
    const std::vector<Component*>& GetAllComponents() const { return components_; }

    // The first active object with this name in the loaded scenes, or null.
    static GameObject* Find(std::string_view name);

    // No fields (name, layer, tag and active are keys of the scene format); data may call
    // SetActive.
    static void Describe(ClassBuilder<GameObject>& b);

private:
    friend class Lifecycle;
    friend class Transform;
    friend class SceneManager;
    friend class SceneManagerInternal;
    GameObject() = default;
    // Adds this object's live components of type T to out (no list per object in a walk).
    template <class T>
    void AppendComponents(std::vector<T*>& out) const {
        for (Component* c : components_)
            if (auto* t = dynamic_cast<T*>(c); t && !c->IsDestroyed()) out.push_back(t);
    }
    // Calls f on this object and its descendants, depth first, until f returns true.
    template <class F>
    bool VisitHierarchy(bool includeInactive, F&& f) const {
        if (!includeInactive && !activeInHierarchy_) return false;
        if (f(*this)) return true;
        for (int i = 0; i < transform_->childCount(); ++i)
            if (transform_->GetChild(i)->gameObject()->VisitHierarchy(includeInactive, f))
                return true;
        return false;
    }

    Transform* transform_ = nullptr;
    std::vector<Component*> components_;  // components_[0] is the transform
    SceneData* scene_ = nullptr;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
};

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return gameObject_->GetComponentInParent<T>();
}

// Components of type T on active objects of every loaded scene, in hierarchy order.
template <class T>
std::vector<T*> FindObjectsOfType() {
    std::vector<T*> out;
    for (SceneData* s : SceneManager::LoadedScenes())
        for (GameObject* root : s->roots)
            for (T* t : root->GetComponentsInChildren<T>(false)) out.push_back(t);
    return out;
}
template <class T>
T* FindObjectOfType() {
    for (SceneData* s : SceneManager::LoadedScenes())
        for (GameObject* root : s->roots)
            if (T* t = root->GetComponentInChildren<T>(false)) return t;
    return nullptr;
}

}  // namespace engine
