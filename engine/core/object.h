// Engine objects and the checked handles that reach them: a handle answers "gone" once its object
// has been destroyed, so nothing keeps a dangling pointer.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

class TypeInfo;

// Base of every engine object (game objects, components, data assets): a name and a unique id.
class Object {
public:
    Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    std::string name;

    // Unique for the run, never reused.
    int GetInstanceID() const { return instanceId_; }
    // The type record of the root of every engine class.
    static const TypeInfo& StaticType();
    // The registered type of this object's class.
    virtual const TypeInfo* GetTypeInfo() const { return &StaticType(); }

    // True once destruction has begun (the object may still be reachable for the rest of its
    // destruction, but Exists() reports false).
    bool IsDestroyed() const { return destroyed_; }

    // Slot and generation of the handle table; used by Ref.
    uint32_t HandleSlot() const { return slot_; }
    uint32_t HandleGeneration() const { return generation_; }

protected:
    // Marks the object as going away; called by the engine when destruction starts.
    void MarkDestroyed() { destroyed_ = true; }

private:
    friend class ObjectLifetime;
    int instanceId_ = 0;
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
    bool destroyed_ = false;
};

// One entry of the handle table.
struct ObjectSlot {
    Object* object = nullptr;
    uint32_t generation = 1;
};

// The table behind handles: one slot per live object, a generation that moves on when it dies.
class ObjectTable {
public:
    static Object* Resolve(uint32_t slot, uint32_t generation) {
        if (slot == 0 || slot >= slots_.size()) return nullptr;
        const ObjectSlot& s = slots_[slot];
        return s.generation == generation ? s.object : nullptr;
    }
    static size_t LiveCount() { return live_; }

private:
    friend class Object;
    static inline std::vector<ObjectSlot> slots_ = std::vector<ObjectSlot>(1);  // slot 0: none
    static inline std::vector<uint32_t> free_;
    static inline size_t live_ = 0;
};

// A checked handle to an engine object. Copying is free of allocation; Get() gives null once the
// object is destroyed (after its destruction has run) or when the handle is empty.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) {  // NOLINT: handles are made from pointers everywhere
        if (object) {
            slot_ = object->HandleSlot();
            generation_ = object->HandleGeneration();
        }
    }
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : slot_(other.slot_), generation_(other.generation_) {}

    T* Get() const {
        Object* o = ObjectTable::Resolve(slot_, generation_);
        return o && !o->IsDestroyed() ? static_cast<T*>(o) : nullptr;
    }
    // Like Get(), but still answers during the object's own destruction hooks.
    T* GetEvenIfDestroying() const {
        return static_cast<T*>(ObjectTable::Resolve(slot_, generation_));
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsEmpty() const { return slot_ == 0; }
    void Reset() { slot_ = generation_ = 0; }

    // Identity of the referenced object, whether or not it still exists.
    bool operator==(const Ref& o) const { return slot_ == o.slot_ && generation_ == o.generation_; }
    bool operator!=(const Ref& o) const { return !(*this == o); }
    bool operator==(const T* p) const { return Get() == p; }
    bool operator!=(const T* p) const { return Get() != p; }

private:
    template <class U>
    friend class Ref;
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};

// Existence test for engine references: false for null, empty and destroyed objects.
inline bool Exists(const Object* o) {
    return o && !o->IsDestroyed();
}
template <class T>
bool Exists(const Ref<T>& r) {
    return r.Get() != nullptr;
}

// Checked downcast of a handle: empty when the object is gone or of another type.
template <class To, class From>
Ref<To> RefCast(const Ref<From>& r) {
    return Ref<To>(dynamic_cast<To*>(r.Get()));
}

// Destroys a game object (with its children) or a component after this frame's late update, or in
// the first frame after `delay` seconds of scaled time. Until then it still exists.
void Destroy(Object* obj, float delay = 0.0f);
template <class T>
void Destroy(const Ref<T>& r, float delay = 0.0f) {
    Destroy(r.Get(), delay);
}
// Destroys at once, running OnDisable and OnDestroy now.
void DestroyImmediate(Object* obj);
template <class T>
void DestroyImmediate(const Ref<T>& r) {
    DestroyImmediate(r.Get());
}

}  // namespace engine
