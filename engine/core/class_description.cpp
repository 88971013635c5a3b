// Class descriptions: enum names, the described fields of a class and the operations over
// whole objects (read, write, copy, walk, dump).
#include "engine/core/class_description.h"

#include <map>
#include <set>
#include <typeindex>

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"

namespace engine {

using Json = nlohmann::json;

// ---- Enum names ----

namespace {
// Keeps the names declared for enums and carries out work on the described fields of records and
// whole objects. The whole-object operations take the object's type, go along its chain of bases
// through ForEachField or FindField, and let the field's access do the typed work. Records use one
// description alone. The enum tables are built on first call, so types that register during static
// initialisation can use them in whatever order that happens.
std::map<std::type_index, std::vector<EnumEntry>>& EnumTable() {
    static std::map<std::type_index, std::vector<EnumEntry>> t;
    return t;
}
std::set<std::type_index>& FlagEnums() {
    static std::set<std::type_index> t;
    return t;
}
}  // namespace

const std::vector<EnumEntry>* FindEnumNames(const std::type_info& type) {
    auto& t = EnumTable();
    auto it = t.find(type);
    // Map nodes stay put, so the pointer outlives later declarations of other enums.
    return it == t.end() ? nullptr : &it->second;
}

bool IsFlagEnum(const std::type_info& type) {
    return FlagEnums().count(type) != 0;
}

void DeclareEnumNames(const std::type_info& type, std::vector<EnumEntry> names, bool flags) {
    EnumTable()[type] = std::move(names);
    if (flags)
        FlagEnums().insert(type);
    else
        FlagEnums().erase(type);
}

// ---- Descriptions ----

const FieldInfo* ClassDescription::FindField(std::string_view name) const {
    // The result points into fields_, so it holds only until another AddField.
    for (const FieldInfo& f : fields_)
        if (f.name == name) return &f;
    return nullptr;
}

namespace {
std::string UnknownFieldMessage(const std::string& key, const std::string& owner,
                                const std::vector<std::string>& known) {
    return "unknown field '" + key + "' of " + owner + DidYouMean(key, known);
}
}  // namespace

bool ClassDescription::ReadRecord(void* owner, const DataValue& in, ReadContext& ctx) const {
    bool ok = true;
    in.ForEachMember([&](const std::string& key, const DataValue& v) {
        const FieldInfo* f = FindField(key);
        if (!f) {
            std::vector<std::string> known;
            for (const FieldInfo& k : fields_) known.push_back(k.name);
            ctx.Error(v, UnknownFieldMessage(key, "this record", known));
            ok = false;
            return;
        }
        // Read stands before ok so that it runs even after a failure; with the operands swapped,
        // the first bad field would hide the errors of the rest.
        ok = f->access->Read(owner, v, ctx) && ok;
    });
    return ok;
}

void ClassDescription::WriteRecord(const void* owner, DataOut out, WriteContext& ctx) const {
    detail::MakeEmptyObject(out);
    for (const FieldInfo& f : fields_) f.access->Write(owner, out.Member(f.name), ctx);
}

void ForEachField(const TypeInfo& type,
                  FunctionRef<void(const ClassDescription&, const FieldInfo&)> f) {
    const TypeInfo* chain[32];
    size_t n = 0;
    // Base() leads from derived to base, so the chain is collected first and then walked from its
    // end. For C derived from B derived from A it holds C, B, A with n = 3, and f gets A's fields
    // first. The fixed array avoids allocation and holds 32 levels.
    for (const TypeInfo* t = &type; t && n < 32; t = t->Base()) chain[n++] = t;
    while (n > 0) {
        const ClassDescription* d = chain[--n]->description;
        if (!d) continue;
        for (const FieldInfo& field : d->Fields()) f(*d, field);
    }
}

const FieldInfo* FindField(const TypeInfo& type, std::string_view name,
                           const ClassDescription** owner) {
    // Goes the other way from ForEachField: the most derived class is asked first, so its field
    // wins over a base field of the same name.
    for (const TypeInfo* t = &type; t; t = t->Base()) {
        if (!t->description) continue;
        if (const FieldInfo* f = t->description->FindField(name)) {
            if (owner) *owner = t->description;
            return f;
        }
    }
    return nullptr;
}

std::vector<std::string> FieldNames(const TypeInfo& type) {
    std::vector<std::string> names;
    ForEachField(type,
                 [&](const ClassDescription&, const FieldInfo& f) { names.push_back(f.name); });
    return names;
}

bool ReadFields(Object& obj, const DataValue& fields, ReadContext& ctx) {
    const TypeInfo& type = *obj.GetTypeInfo();
    if (!fields.IsObject()) {
        ctx.ExpectError(fields, "an object of fields of " + type.Name());
        return false;
    }
    bool ok = true;
    fields.ForEachMember([&](const std::string& key, const DataValue& v) {
        const ClassDescription* owner = nullptr;
        const FieldInfo* f = FindField(type, key, &owner);
        if (!f) {
            ctx.Error(v, UnknownFieldMessage(key, "'" + type.Name() + "'", FieldNames(type)));
            ok = false;
            return;
        }
        // The access expects a pointer to the class that described the field, which may be a base
        // of the object's class, so Owner converts it first.
        ok = f->access->Read(owner->Owner(&obj), v, ctx) && ok;
    });
    return ok;
}

void WriteFields(const Object& obj, DataOut out, WriteContext& ctx) {
    detail::MakeEmptyObject(out);
    ForEachField(*obj.GetTypeInfo(), [&](const ClassDescription& d, const FieldInfo& f) {
        f.access->Write(d.Owner(&obj), out.Member(f.name), ctx);
    });
}

void CopyFields(const Object& from, Object& to) {
    // Classes must match exactly; between different ones nothing is copied and nothing is
    // reported.
    if (from.GetTypeInfo() != to.GetTypeInfo()) return;
    ForEachField(*from.GetTypeInfo(), [&](const ClassDescription& d, const FieldInfo& f) {
        f.access->Copy(d.Owner(&from), d.Owner(&to));
    });
}

void WalkFields(Object& obj, FieldVisitor visitor) {
    ForEachField(*obj.GetTypeInfo(), [&](const ClassDescription& d, const FieldInfo& f) {
        // A property is walked as a temporary value and set back only if the visitor marked a
        // change.
        f.access->Walk(d.Owner(&obj), &obj, f, visitor);
    });
}

void WalkFields(GameObject& go, FieldVisitor visitor) {
    // Works on a copy of the list because the visitor may add or remove components; Exists skips
    // those destroyed meanwhile.
    for (Component* c : std::vector<Component*>(go.GetAllComponents()))
        if (Exists(c)) WalkFields(*c, visitor);
}

void ClassDescription::WriteSchema(DataOut out) const {
    Json properties = Json::object();
    for (const FieldInfo& f : fields_)
        if (f.schema) f.schema(DataOut(&properties[f.name]));
    Json& j = *static_cast<Json*>(out.RawJson());
    j = Json{
        {"type", "object"}, {"properties", std::move(properties)}, {"additionalProperties", false}};
}

void WriteFieldsSchema(const TypeInfo& type, DataOut out) {
    Json properties = Json::object();
    ForEachField(type, [&](const ClassDescription&, const FieldInfo& f) {
        if (f.schema) f.schema(DataOut(&properties[f.name]));
    });
    Json& j = *static_cast<Json*>(out.RawJson());
    // The bases' fields are in properties too, so refusing additional ones matches ReadFields,
    // which reports unknown names as errors.
    j = Json{
        {"type", "object"}, {"properties", std::move(properties)}, {"additionalProperties", false}};
}

std::string DumpFields(const Object& obj) {
    Json j;
    WriteContext ctx;
    WriteFields(obj, DataOut(&j), ctx);
    return j.dump(2);
}

}  // namespace engine
