// Run-time type records of components and data assets: the name, the base, a factory and which
// per-frame hooks the class overrides (so the engine keeps it off lists it does not need).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/object.h"

namespace engine {

class ClassDescription;
template <class T>
class ClassBuilder;

// The one optional argument of a method that data may call (button bindings, animation events).
struct MethodArgument {
    enum class Kind : uint8_t { None, Int, Float, String, Bool, Object };
    Kind kind = Kind::None;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
    bool boolValue = false;
    Ref<Object> objectValue;
};

// A method callable by name from data.
struct MethodInfo {
    std::string name;
    MethodArgument::Kind argument = MethodArgument::Kind::None;
    std::function<void(Object&, const MethodArgument&)> invoke;
};

// Hooks a class may override; the engine only lists a component for the hooks in its mask.
enum HookBits : uint32_t {
    kHookStart = 1u << 0,
    kHookUpdate = 1u << 1,
    kHookFixedUpdate = 1u << 2,
    kHookLateUpdate = 1u << 3,
    kHookContacts = 1u << 4,  // any of the collision or trigger messages, 3D or 2D
};

class TypeInfo {
public:
    using Factory = Object* (*)();

    TypeInfo(const char* name, const TypeInfo* base, Factory create, uint32_t hooks);

    const std::string& Name() const { return name_; }
    const TypeInfo* Base() const { return base_; }
    // Creates a new default instance, or null for abstract types.
    Object* Create() const { return create_ ? create_() : nullptr; }
    bool IsAbstract() const { return create_ == nullptr; }
    uint32_t Hooks() const { return hooks_; }
    bool HasHook(HookBits b) const { return (hooks_ & b) != 0; }
    // True when this type is `other` or derives from it.
    bool IsA(const TypeInfo& other) const;
    // True when this type or one of its bases is named `name`.
    bool IsNamed(std::string_view name) const;

    // The class's own description of its serialised fields (not its bases'); filled in once at
    // registration from T::Describe, null for classes that describe nothing.
    mutable const ClassDescription* description = nullptr;

    // Methods data may call, declared by the class (see AddMethod).
    mutable std::vector<MethodInfo> methods;
    // This class's method or the nearest base's; null when none has that name.
    const MethodInfo* FindMethod(std::string_view name) const;

private:
    std::string name_;
    const TypeInfo* base_;
    Factory create_;
    uint32_t hooks_;
};

// Every registered type, by name.
class TypeRegistry {
public:
    static void Register(const TypeInfo& type);
    static const TypeInfo* Find(std::string_view name);
    static const std::vector<const TypeInfo*>& All();
};

// Declares a method of T callable from data: no argument, or one int, float, string, bool or
// object argument.
template <class T>
void AddMethod(const char* name, void (T::*fn)()) {
    T::StaticType().methods.push_back(
        {name, MethodArgument::Kind::None,
         [fn](Object& o, const MethodArgument&) { (static_cast<T&>(o).*fn)(); }});
}
template <class T>
void AddMethod(const char* name, void (T::*fn)(int)) {
    T::StaticType().methods.push_back(
        {name, MethodArgument::Kind::Int,
         [fn](Object& o, const MethodArgument& a) { (static_cast<T&>(o).*fn)(a.intValue); }});
}
template <class T>
void AddMethod(const char* name, void (T::*fn)(float)) {
    T::StaticType().methods.push_back(
        {name, MethodArgument::Kind::Float,
         [fn](Object& o, const MethodArgument& a) { (static_cast<T&>(o).*fn)(a.floatValue); }});
}
template <class T>
void AddMethod(const char* name, void (T::*fn)(const std::string&)) {
    T::StaticType().methods.push_back(
        {name, MethodArgument::Kind::String,
         [fn](Object& o, const MethodArgument& a) { (static_cast<T&>(o).*fn)(a.stringValue); }});
}
template <class T>
void AddMethod(const char* name, void (T::*fn)(bool)) {
    T::StaticType().methods.push_back(
        {name, MethodArgument::Kind::Bool,
         [fn](Object& o, const MethodArgument& a) { (static_cast<T&>(o).*fn)(a.boolValue); }});
}
template <class T>
void AddMethod(const char* name, void (T::*fn)(Object*)) {
    T::StaticType().methods.push_back(
        {name, MethodArgument::Kind::Object, [fn](Object& o, const MethodArgument& a) {
             (static_cast<T&>(o).*fn)(a.objectValue.Get());
         }});
}

// Calls the named method on `target` if its class has one; false when it has none. An argument
// of another kind than the method takes is converted where that is plain (int <-> float, bool).
bool InvokeMethod(Object& target, std::string_view name, const MethodArgument& argument = {});
// The conversion InvokeMethod makes: fits `a` in place to a method taking `wanted`; false when
// there is no plain conversion (the method would get its parameter's zero value).
bool ConvertArgument(MethodArgument& a, MethodArgument::Kind wanted);

// Which per-frame hooks a class overrides; defined beside Behaviour.
template <class T>
constexpr uint32_t HookMaskOf();

namespace detail {
// Builds T's description from T::Describe; defined in class_description.h, which any class that
// has a Describe function includes.
template <class T>
void DescribeClass();
template <class T>
void RegisterDescription() {
    if constexpr (requires(ClassBuilder<T> & b) { T::Describe(b); }) DescribeClass<T>();
}
template <class T>
Object* CreateInstance() {
    if constexpr (std::is_abstract_v<T> || !std::is_default_constructible_v<T>) {
        return nullptr;
    } else {
        return new T();
    }
}
}  // namespace detail

}  // namespace engine

// Declares the type record of a component or asset class. Place it in the class body, publicly:
//   class Mover : public engine::Behaviour { HUSHRUN_TYPE(Mover, engine::Behaviour) ... };
// Lifecycle hooks must be public overrides so the hook mask can see them.
#define HUSHRUN_TYPE(T, BaseT)                                                     \
public:                                                                            \
    using Super = BaseT;                                                           \
    static const ::engine::TypeInfo& StaticType() {                                \
        static const ::engine::TypeInfo info(#T, &BaseT::StaticType(),             \
                                             &::engine::detail::CreateInstance<T>, \
                                             ::engine::HookMaskOf<T>());           \
        return info;                                                               \
    }                                                                              \
    const ::engine::TypeInfo* GetTypeInfo() const override {                       \
        return &StaticType();                                                      \
    }                                                                              \
                                                                                   \
private:

// Registers a type by name (for creation from content) and builds its description when it has a
// `static void Describe(engine::ClassBuilder<T>&)`; put it in the class's .cpp file.
#define HUSHRUN_CONCAT_INNER(a, b) a##b
#define HUSHRUN_CONCAT(a, b) HUSHRUN_CONCAT_INNER(a, b)
#define HUSHRUN_REGISTER_TYPE(T)                                                    \
    namespace {                                                                     \
    [[maybe_unused]] const bool HUSHRUN_CONCAT(hushrunRegistered_, __LINE__) = [] { \
        ::engine::TypeRegistry::Register(T::StaticType());                          \
        ::engine::detail::RegisterDescription<T>();                                 \
        return true;                                                                \
    }();                                                                            \
    }

// Registers a type and runs `body` once at start-up (e.g. AddMethod calls):
//   HUSHRUN_REGISTER_TYPE_WITH(UIButton, { engine::AddMethod("Press", &UIButton::Press); })
#define HUSHRUN_REGISTER_TYPE_WITH(T, ...)                                          \
    namespace {                                                                     \
    [[maybe_unused]] const bool HUSHRUN_CONCAT(hushrunRegistered_, __LINE__) = [] { \
        ::engine::TypeRegistry::Register(T::StaticType());                          \
        __VA_ARGS__;                                                                \
        return true;                                                                \
    }();                                                                            \
    }
