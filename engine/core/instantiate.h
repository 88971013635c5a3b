// Instantiate: deep copies of objects (with their children and components) driven by the class
// descriptions. References that point inside the copied hierarchy are redirected to the copies;
// references outside it stay. The copy's root is named after the original with " (Clone)".
// When the copy is active, its components' Awake and OnEnable run inside Instantiate (Start
// runs later, before their first update). Only described fields are copied: a component class
// without a description gets its default values.
#pragma once

#include <type_traits>

#include "engine/core/component.h"
#include "engine/core/quaternion.h"
#include "engine/core/vector3.h"

namespace engine {

class GameObject;
class Transform;

// A copy in the active scene, at the original's world pose.
GameObject* Instantiate(const GameObject* original);
// A copy under `parent` (null: the active scene's root) keeping the original's local pose, or
// its world pose with instantiateInWorldSpace.
GameObject* Instantiate(const GameObject* original, Transform* parent,
                        bool instantiateInWorldSpace = false);
// A copy at a world pose, under `parent` when given.
GameObject* Instantiate(const GameObject* original, const Vector3& position,
                        const Quaternion& rotation, Transform* parent = nullptr);

namespace detail {
struct InstantiateArgs {
    Transform* parent = nullptr;
    bool worldSpace = false;
    bool posed = false;
    Vector3 position;
    Quaternion rotation;
};
// Copies the component's object and returns the copy of the component.
Component* InstantiateComponent(const Component* original, const InstantiateArgs& args);
}  // namespace detail

// Components: the whole object is copied; the copy of this component is returned.
template <class T>
requires std::is_base_of_v<Component, T> T* Instantiate(const T* original,
                                                        Transform* parent = nullptr,
                                                        bool instantiateInWorldSpace = false) {
    detail::InstantiateArgs a;
    a.parent = parent;
    a.worldSpace = instantiateInWorldSpace;
    return static_cast<T*>(detail::InstantiateComponent(original, a));
}
template <class T>
requires std::is_base_of_v<Component, T> T* Instantiate(const T* original, const Vector3& position,
                                                        const Quaternion& rotation,
                                                        Transform* parent = nullptr) {
    detail::InstantiateArgs a;
    a.parent = parent;
    a.posed = true;
    a.position = position;
    a.rotation = rotation;
    return static_cast<T*>(detail::InstantiateComponent(original, a));
}

}  // namespace engine
