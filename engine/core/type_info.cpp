// Type records and the by-name registry.
#include "engine/core/type_info.h"

#include <unordered_map>

#include "engine/core/log.h"

namespace engine {

namespace {
// Keeps one process-wide table of type records and answers questions about a type by walking from
// it through its bases. Registration fills a name map for lookup and a list that keeps
// registration order. A call by name starts from the target's own record, finds the nearest method
// of that name, fits the argument to the declared kind and runs the stored callable.
struct Registry {
    std::unordered_map<std::string, const TypeInfo*> byName;
    std::vector<const TypeInfo*> all;
};
// Built on first use, so types can register from static initialisers in other source files
// whatever order those run in.
Registry& GetRegistry() {
    static Registry r;
    return r;
}
}  // namespace

TypeInfo::TypeInfo(const char* name, const TypeInfo* base, Factory create, uint32_t hooks)
    : name_(name), base_(base), create_(create), hooks_(hooks) {
    // Names in code may be qualified; content names types by their bare class name.
    auto colon = name_.rfind("::");
    // "engine::Transform" has its last "::" at 6, so substr(8) leaves "Transform".
    if (colon != std::string::npos) name_ = name_.substr(colon + 2);
}

bool TypeInfo::IsA(const TypeInfo& other) const {
    // Compares record addresses, not names, so it relies on each class having a single static
    // record.
    for (const TypeInfo* t = this; t; t = t->base_)
        if (t == &other) return true;
    return false;
}

bool TypeInfo::IsNamed(std::string_view name) const {
    for (const TypeInfo* t = this; t; t = t->base_)
        if (t->name_ == name) return true;
    return false;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view name) const {
    // Walks derived to base, so a class's method hides a base method of the same name.
    for (const TypeInfo* t = this; t; t = t->base_)
        for (const MethodInfo& m : t->methods)
            if (m.name == name) return &m;
    return nullptr;
}

bool InvokeMethod(Object& target, std::string_view name, const MethodArgument& argument) {
    const TypeInfo* type = target.GetTypeInfo();
    const MethodInfo* m = type ? type->FindMethod(name) : nullptr;
    if (!m) return false;
    using K = MethodArgument::Kind;
    if (argument.kind == m->argument || m->argument == K::None || argument.kind == K::None) {
        m->invoke(target, argument);
        return true;
    }
    // The caller's argument is const, so the conversion works on a copy.
    MethodArgument a = argument;
    ConvertArgument(a, m->argument);
    m->invoke(target, a);
    return true;
}

bool ConvertArgument(MethodArgument& a, MethodArgument::Kind wanted) {
    using K = MethodArgument::Kind;
    if (a.kind == wanted || wanted == K::None || a.kind == K::None) return true;
    // Only the wanted kind's value field is written; a.kind keeps its old value. Float to int
    // drops the fraction: 2.9 gives 2.
    if (wanted == K::Float && a.kind == K::Int)
        a.floatValue = static_cast<float>(a.intValue);
    else if (wanted == K::Int && a.kind == K::Float)
        a.intValue = static_cast<int>(a.floatValue);
    else if (wanted == K::Bool && a.kind == K::Int)
        a.boolValue = a.intValue != 0;
    else if (wanted == K::Int && a.kind == K::Bool)
        a.intValue = a.boolValue ? 1 : 0;
    else
        return false;
    return true;
}

void TypeRegistry::Register(const TypeInfo& type) {
    auto& r = GetRegistry();
    auto [it, inserted] = r.byName.emplace(type.Name(), &type);
    if (!inserted) {
        // Registering the same record again is harmless. For a different record under a taken
        // name, the first stays and the clash is logged.
        if (it->second != &type)
            Log::Error("Types", "two classes registered under the name '" + type.Name() + "'");
        return;
    }
    r.all.push_back(&type);
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    auto& r = GetRegistry();
    auto it = r.byName.find(std::string(name));
    return it == r.byName.end() ? nullptr : it->second;
}

const std::vector<const TypeInfo*>& TypeRegistry::All() {
    return GetRegistry().all;
}

}  // namespace engine
