// Components: the parts of a game object. Behaviours add an enabled flag, lifecycle hooks and
// coroutines.
#pragma once

#include <cstdint>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/coroutine.h"
#include "engine/core/object.h"
#include "engine/core/type_info.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
class Collider2D;
struct Collision;
struct Collision2D;

class Component : public Object {
    HUSHRUN_TYPE(Component, Object)

public:
    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    Component* GetComponent(std::string_view typeName) const;

    // True for behaviours whose enabled flag is off; plain components are always enabled.
    virtual bool IsEnabledFlag() const { return true; }

private:
    friend class GameObject;
    friend class Lifecycle;
    GameObject* gameObject_ = nullptr;

protected:
    // Lifecycle state, kept by the engine.
    bool awakened_ = false;
    bool enableCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool started_ = false;
    uint64_t enableOrder_ = 0;  // 0 until first enabled; fixes the run order
};

class Behaviour : public Component {
    HUSHRUN_TYPE(Behaviour, Component)

public:
    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    // Enabled, and its object active in the hierarchy.
    bool isActiveAndEnabled() const;
    bool IsEnabledFlag() const override { return enabled_; }

    // Lifecycle hooks (override them publicly; see HUSHRUN_TYPE).
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Contact messages (delivered after physics steps, also to disabled behaviours).
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(Collider*) {}
    virtual void OnTriggerStay(Collider*) {}
    virtual void OnTriggerExit(Collider*) {}
    virtual void OnCollisionEnter2D(const Collision2D&) {}
    virtual void OnCollisionStay2D(const Collision2D&) {}
    virtual void OnCollisionExit2D(const Collision2D&) {}
    virtual void OnTriggerEnter2D(Collider2D*) {}
    virtual void OnTriggerStay2D(Collider2D*) {}
    virtual void OnTriggerExit2D(Collider2D*) {}

    // Starts a routine; it has already run up to its first suspension. The routine stops when this
    // object is deactivated or this behaviour is destroyed (not when it is merely disabled).
    CoroutineHandle StartCoroutine(Coroutine routine);
    void StopCoroutine(CoroutineHandle handle);
    void StopAllCoroutines();

    // Fields: enabled.
    static void Describe(ClassBuilder<Behaviour>& b);

private:
    bool enabled_ = true;
};

// Which hooks T overrides, from the member pointer types (a hook not overridden still has the
// base class's type).
template <class T>
constexpr uint32_t HookMaskOf() {
    if constexpr (!std::is_base_of_v<Behaviour, T>) {
        return 0;
    } else {
        uint32_t m = 0;
        if (!std::is_same_v<decltype(&T::Start), void (Behaviour::*)()>) m |= kHookStart;
        if (!std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>) m |= kHookUpdate;
        if (!std::is_same_v<decltype(&T::FixedUpdate), void (Behaviour::*)()>)
            m |= kHookFixedUpdate;
        if (!std::is_same_v<decltype(&T::LateUpdate), void (Behaviour::*)()>) m |= kHookLateUpdate;
        using C = void (Behaviour::*)(const Collision&);
        using T3 = void (Behaviour::*)(Collider*);
        using C2 = void (Behaviour::*)(const Collision2D&);
        using T2 = void (Behaviour::*)(Collider2D*);
        if (!std::is_same_v<decltype(&T::OnCollisionEnter), C> ||
            !std::is_same_v<decltype(&T::OnCollisionStay), C> ||
            !std::is_same_v<decltype(&T::OnCollisionExit), C> ||
            !std::is_same_v<decltype(&T::OnTriggerEnter), T3> ||
            !std::is_same_v<decltype(&T::OnTriggerStay), T3> ||
            !std::is_same_v<decltype(&T::OnTriggerExit), T3> ||
            !std::is_same_v<decltype(&T::OnCollisionEnter2D), C2> ||
            !std::is_same_v<decltype(&T::OnCollisionStay2D), C2> ||
            !std::is_same_v<decltype(&T::OnCollisionExit2D), C2> ||
            !std::is_same_v<decltype(&T::OnTriggerEnter2D), T2> ||
            !std::is_same_v<decltype(&T::OnTriggerStay2D), T2> ||
            !std::is_same_v<decltype(&T::OnTriggerExit2D), T2>)
            m |= kHookContacts;
        return m;
    }
}

}  // namespace engine
