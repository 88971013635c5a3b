// Class descriptions: JSON views, the built-in field kinds, reference resolution and the
// operations over whole objects (read, write, copy, walk).
#include "engine/core/class_description.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <map>
#include <typeindex>

#include <nlohmann/json.hpp>

#include "engine/core/assets.h"
#include "engine/core/content.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/persistent_call.h"
#include "engine/core/utf8.h"

namespace engine {

using Json = nlohmann::json;

namespace {
const Json& J(const void* p) {
    return *static_cast<const Json*>(p);
}
Json& W(void* p) {
    return *static_cast<Json*>(p);
}
const std::string& EmptyString() {
    static const std::string e;
    return e;
}
void EscapePointerToken(const std::string& key, std::string& out) {
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
}
}  // namespace

// ---- DataValue ----

DataValue DataValue::Root(const void* json, const std::string* file, const std::string* pointer) {
    DataValue v;
    v.json_ = json;
    v.file_ = file;
    v.prefix_ = pointer;
    return v;
}

bool DataValue::IsNull() const {
    return json_ && J(json_).is_null();
}
bool DataValue::IsBool() const {
    return json_ && J(json_).is_boolean();
}
bool DataValue::IsNumber() const {
    return json_ && J(json_).is_number();
}
bool DataValue::IsInteger() const {
    return json_ && J(json_).is_number_integer();
}
bool DataValue::IsString() const {
    return json_ && J(json_).is_string();
}
bool DataValue::IsArray() const {
    return json_ && J(json_).is_array();
}
bool DataValue::IsObject() const {
    return json_ && J(json_).is_object();
}
bool DataValue::AsBool() const {
    return IsBool() && J(json_).get<bool>();
}
double DataValue::AsDouble() const {
    return IsNumber() ? J(json_).get<double>() : 0.0;
}
int64_t DataValue::AsInt() const {
    if (!IsNumber()) return 0;
    const Json& j = J(json_);
    if (j.is_number_unsigned()) {
        uint64_t u = j.get<uint64_t>();
        return u > static_cast<uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<int64_t>(u);
    }
    return j.is_number_integer() ? j.get<int64_t>() : static_cast<int64_t>(j.get<double>());
}
const std::string& DataValue::AsString() const {
    return IsString() ? J(json_).get_ref<const std::string&>() : EmptyString();
}
size_t DataValue::Size() const {
    return json_ && (IsArray() || IsObject()) ? J(json_).size() : 0;
}
DataValue DataValue::At(size_t index) const {
    DataValue v;
    if (!IsArray() || index >= J(json_).size()) return v;
    v.json_ = &J(json_)[index];
    v.parent_ = this;
    v.index_ = index;
    v.file_ = file_;
    return v;
}
DataValue DataValue::Member(const std::string& key) const {
    DataValue v;
    if (!IsObject()) return v;
    const Json& j = J(json_);
    auto it = j.find(key);
    if (it == j.end()) return v;
    v.json_ = &*it;
    v.parent_ = this;
    v.key_ = &it.key();
    v.file_ = file_;
    return v;
}
void DataValue::ForEachMember(
    FunctionRef<void(const std::string& key, const DataValue& value)> f) const {
    if (!IsObject()) return;
    const Json& j = J(json_);
    for (auto it = j.begin(); it != j.end(); ++it) {
        DataValue v;
        v.json_ = &*it;
        v.parent_ = this;
        v.key_ = &it.key();
        v.file_ = file_;
        f(it.key(), v);
    }
}
const std::string& DataValue::File() const {
    return file_ ? *file_ : EmptyString();
}
std::string DataValue::Pointer() const {
    std::vector<const DataValue*> chain;
    for (const DataValue* v = this; v; v = v->parent_) chain.push_back(v);
    std::string out;
    const DataValue* root = chain.back();
    if (root->prefix_) out = *root->prefix_;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const DataValue* v = *it;
        if (!v->parent_) continue;
        out += '/';
        if (v->key_)
            EscapePointerToken(*v->key_, out);
        else
            out += std::to_string(v->index_);
    }
    return out;
}
std::string DataValue::Describe() const {
    if (!json_) return "nothing";
    const Json& j = J(json_);
    switch (j.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return j.get<bool>() ? "true" : "false";
        case Json::value_t::string: {
            std::string s = j.get<std::string>();
            if (s.size() > 40) s = s.substr(0, Utf8PrefixLength(s, 37)) + "...";
            return "the string \"" + s + "\"";
        }
        case Json::value_t::array:
            return "an array of " + std::to_string(j.size());
        case Json::value_t::object:
            return "an object";
        default:
            return "the number " + j.dump();
    }
}

// ---- DataOut ----

void DataOut::SetNull() {
    W(json_) = nullptr;
}
void DataOut::SetBool(bool v) {
    W(json_) = v;
}
void DataOut::SetInt(int64_t v) {
    W(json_) = v;
}
void DataOut::SetFloat(float v) {
    if (!std::isfinite(v)) {
        W(json_) = v > 0 ? "Infinity" : (v < 0 ? "-Infinity" : "NaN");
        return;
    }
    // The shortest text that reads back as this float, so 0.1f is written as 0.1.
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    *r.ptr = '\0';
    W(json_) = std::strtod(buf, nullptr);
}
void DataOut::SetDouble(double v) {
    W(json_) = v;
}
void DataOut::SetString(std::string_view v) {
    W(json_) = std::string(v);
}
DataOut DataOut::Append() {
    Json& j = W(json_);
    if (!j.is_array()) j = Json::array();
    j.push_back(nullptr);
    return DataOut(&j.back());
}
DataOut DataOut::Member(const std::string& key) {
    Json& j = W(json_);
    if (!j.is_object()) j = Json::object();
    return DataOut(&j[key]);
}
void detail::MakeEmptyArray(DataOut out) {
    W(out.RawJson()) = Json::array();
}

// ---- Reading context ----

void ReadContext::Error(const DataValue& at, std::string message) {
    errors_.push_back({at.File(), at.Pointer(), std::move(message)});
}

void ReadContext::ExpectError(const DataValue& at, const std::string& expected) {
    Error(at, "expected " + expected + ", got " + at.Describe());
}

namespace {
bool IsComponentType(const TypeInfo& t) {
    return t.IsA(Component::StaticType());
}

// Checks that `found` fits `expected` and reports the mismatch otherwise.
bool CheckFits(ReadContext& ctx, const DataValue& in, const TypeInfo& found,
               const TypeInfo& expected) {
    if (found.IsA(expected)) return true;
    ctx.Error(in,
              "'" + in.AsString() + "' is a " + found.Name() + ", expected a " + expected.Name());
    return false;
}
}  // namespace

bool ReadContext::ResolveReference(const DataValue& in, const TypeInfo& expected, Object*& out,
                                   const TypeInfo*& actual) {
    out = nullptr;
    actual = nullptr;
    const std::string& ref = in.AsString();
    if (!ref.empty() && ref[0] == '#') return ResolveLocal(in, ref, expected, out, actual);
    if (ref.empty()) {
        ExpectError(in, "a reference (a content path, \"#id\" or \"#id/Type\") or null");
        return false;
    }
    bool wantsObject = expected.IsA(GameObject::StaticType()) || IsComponentType(expected);
    bool wantsAsset = expected.IsA(DataAsset::StaticType());
    if (!wantsObject && !wantsAsset) wantsObject = ref.starts_with("prefabs/");
    if (!Content::FileExists(ref)) {
        Error(in, Content::MissingMessage(ref, "file"));
        return false;
    }
    if (!wantsObject) {
        DataAsset* asset = Assets::Load(ref, errors_);
        if (!asset) {
            Error(in, "dangling reference: asset '" + ref + "' did not load");
            return false;
        }
        if (!CheckFits(*this, in, *asset->GetTypeInfo(), expected)) return false;
        out = asset;
        actual = asset->GetTypeInfo();
        return true;
    }
    GameObject* root = Assets::LoadPrefab(ref, errors_);
    if (!root) {
        Error(in, "dangling reference: prefab '" + ref + "' did not load");
        return false;
    }
    if (IsComponentType(expected)) {
        for (Component* c : root->GetAllComponents()) {
            if (c->GetTypeInfo()->IsA(expected)) {
                out = c;
                actual = c->GetTypeInfo();
                return true;
            }
        }
        Error(in, "prefab '" + ref + "' has no " + expected.Name() + " on its root");
        return false;
    }
    if (!CheckFits(*this, in, GameObject::StaticType(), expected)) return false;
    out = root;
    actual = &GameObject::StaticType();
    return true;
}

bool ReadContext::ResolveLocal(const DataValue& in, const std::string& ref, const TypeInfo&,
                               Object*&, const TypeInfo*&) {
    Error(in, "'" + ref + "' refers to a scene object, which only scene and prefab files may do");
    return false;
}

std::string WriteContext::ReferenceName(const Object* target) {
    if (!Exists(target)) return "";
    if (auto* a = dynamic_cast<const DataAsset*>(target)) return a->assetPath;
    if (auto* go = dynamic_cast<const GameObject*>(target)) return Assets::PrefabPathOf(go);
    if (auto* c = dynamic_cast<const Component*>(target)) {
        std::string p = Assets::PrefabPathOf(c->gameObject());
        return p;
    }
    return "";
}

bool FieldSlot::SetReferenceTarget(Object* target) {
    if (!ops_->setReference) return false;
    if (target && !target->GetTypeInfo()->IsA(*ops_->referenceType())) return false;
    ops_->setReference(value_, target);
    changed_ = true;
    return true;
}

// ---- Names ----

namespace {
std::map<std::type_index, std::vector<EnumEntry>>& EnumTable() {
    static std::map<std::type_index, std::vector<EnumEntry>> t;
    return t;
}

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

size_t EditDistance(std::string_view a, std::string_view b) {
    std::vector<size_t> prev(b.size() + 1), cur(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) prev[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        cur[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            size_t sub = prev[j - 1] + (Lower(a[i - 1]) == Lower(b[j - 1]) ? 0 : 1);
            cur[j] = std::min({prev[j] + 1, cur[j - 1] + 1, sub});
        }
        std::swap(prev, cur);
    }
    return prev[b.size()];
}
}  // namespace

const std::vector<EnumEntry>* FindEnumNames(const std::type_info& type) {
    auto& t = EnumTable();
    auto it = t.find(type);
    return it == t.end() ? nullptr : &it->second;
}

void DeclareEnumNames(const std::type_info& type, std::vector<EnumEntry> names) {
    EnumTable()[type] = std::move(names);
}

std::string NearestName(std::string_view name, const std::vector<std::string>& candidates) {
    // Close enough to be a slip: a third of the name, at least two edits.
    const size_t limit = std::max<size_t>(2, name.size() / 3);
    std::string best;
    size_t bestDistance = SIZE_MAX;
    for (const std::string& c : candidates) {
        // The distance is at least the difference in length; skipping those keeps a huge name
        // in a broken file from costing its length times every candidate's.
        const size_t gap = name.size() > c.size() ? name.size() - c.size() : c.size() - name.size();
        if (gap > limit) continue;
        size_t d = EditDistance(name, c);
        if (d < bestDistance) {
            bestDistance = d;
            best = c;
        }
    }
    return bestDistance <= limit ? best : "";
}

std::string DidYouMean(std::string_view name, const std::vector<std::string>& candidates) {
    std::string near = NearestName(name, candidates);
    return near.empty() ? "" : " (did you mean '" + near + "'?)";
}

// ---- Descriptions ----

const FieldInfo* ClassDescription::FindField(std::string_view name) const {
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
        ok = f->access->Read(owner, v, ctx) && ok;
    });
    return ok;
}

void ClassDescription::WriteRecord(const void* owner, DataOut out, WriteContext& ctx) const {
    W(out.RawJson()) = Json::object();
    for (const FieldInfo& f : fields_) f.access->Write(owner, out.Member(f.name), ctx);
}

void ForEachField(const TypeInfo& type,
                  FunctionRef<void(const ClassDescription&, const FieldInfo&)> f) {
    const TypeInfo* chain[32];
    size_t n = 0;
    for (const TypeInfo* t = &type; t && n < 32; t = t->Base()) chain[n++] = t;
    while (n > 0) {
        const ClassDescription* d = chain[--n]->description;
        if (!d) continue;
        for (const FieldInfo& field : d->Fields()) f(*d, field);
    }
}

const FieldInfo* FindField(const TypeInfo& type, std::string_view name,
                           const ClassDescription** owner) {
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
        ok = f->access->Read(owner->Owner(&obj), v, ctx) && ok;
    });
    return ok;
}

void WriteFields(const Object& obj, DataOut out, WriteContext& ctx) {
    W(out.RawJson()) = Json::object();
    ForEachField(*obj.GetTypeInfo(), [&](const ClassDescription& d, const FieldInfo& f) {
        f.access->Write(d.Owner(&obj), out.Member(f.name), ctx);
    });
}

void CopyFields(const Object& from, Object& to) {
    if (from.GetTypeInfo() != to.GetTypeInfo()) return;
    ForEachField(*from.GetTypeInfo(), [&](const ClassDescription& d, const FieldInfo& f) {
        f.access->Copy(d.Owner(&from), d.Owner(&to));
    });
}

void WalkFields(Object& obj, FieldVisitor visitor) {
    ForEachField(*obj.GetTypeInfo(), [&](const ClassDescription& d, const FieldInfo& f) {
        f.access->Walk(d.Owner(&obj), &obj, f, visitor);
    });
}

void WalkFields(GameObject& go, FieldVisitor visitor) {
    for (Component* c : std::vector<Component*>(go.GetAllComponents()))
        if (Exists(c)) WalkFields(*c, visitor);
}

std::string DumpFields(const Object& obj) {
    Json j;
    WriteContext ctx;
    WriteFields(obj, DataOut(&j), ctx);
    return j.dump(2);
}

// ---- Built-in kinds ----

namespace detail {

bool ReadInteger(const DataValue& in, int64_t min, int64_t max, int64_t& out, ReadContext& ctx) {
    if (!in.IsInteger()) {
        ctx.ExpectError(in, min < 0 ? "an integer" : "a whole number from 0");
        return false;
    }
    const Json& j = J(in.RawJson());
    bool negative = !j.is_number_unsigned() && j.get<int64_t>() < 0;
    if (negative && min >= 0) {
        ctx.ExpectError(in, "a whole number from 0");
        return false;
    }
    int64_t v = in.AsInt();
    if (v < min || v > max || (j.is_number_unsigned() && j.get<uint64_t>() > uint64_t(INT64_MAX))) {
        ctx.ExpectError(in,
                        "an integer from " + std::to_string(min) + " to " + std::to_string(max));
        return false;
    }
    out = v;
    return true;
}

namespace {
bool ReadFloatValue(const DataValue& in, float& out) {
    if (in.IsNumber()) {
        out = static_cast<float>(in.AsDouble());
        return true;
    }
    if (in.IsString()) {
        const std::string& s = in.AsString();
        if (s == "Infinity")
            out = std::numeric_limits<float>::infinity();
        else if (s == "-Infinity")
            out = -std::numeric_limits<float>::infinity();
        else
            return false;
        return true;
    }
    return false;
}
}  // namespace

bool ReadFloats(const DataValue& in, float* out, size_t n, ReadContext& ctx,
                const std::string& expected) {
    if (!in.IsArray() || in.Size() != n) {
        ctx.ExpectError(in, expected);
        return false;
    }
    for (size_t i = 0; i < n; ++i) {
        DataValue e = in.At(i);
        if (!e.IsNumber()) {
            ctx.ExpectError(e, "a number");
            return false;
        }
        out[i] = static_cast<float>(e.AsDouble());
    }
    return true;
}

void WriteFloats(const float* v, size_t n, DataOut out) {
    MakeEmptyArray(out);
    for (size_t i = 0; i < n; ++i) out.Append().SetFloat(v[i]);
}

std::string EnumExpected(const std::type_info& type) {
    const std::vector<EnumEntry>* names = FindEnumNames(type);
    if (!names || names->empty()) return "an integer (the enum has no declared names)";
    std::string s = "one of ";
    for (size_t i = 0; i < names->size(); ++i) s += (i ? ", " : "") + (*names)[i].name;
    return s + " (a list of them for flags, or an integer)";
}

namespace {
bool ReadEnumName(const DataValue& in, const std::vector<EnumEntry>* names, int64_t& out,
                  ReadContext& ctx, const std::type_info& type) {
    if (names)
        for (const EnumEntry& e : *names)
            if (e.name == in.AsString()) {
                out = e.value;
                return true;
            }
    std::vector<std::string> known;
    if (names)
        for (const EnumEntry& e : *names) known.push_back(e.name);
    ctx.Error(in, "unknown name '" + in.AsString() + "'; expected " + EnumExpected(type) +
                      DidYouMean(in.AsString(), known));
    return false;
}
}  // namespace

bool ReadEnum(const DataValue& in, const std::type_info& type, int64_t& out, ReadContext& ctx) {
    const std::vector<EnumEntry>* names = FindEnumNames(type);
    if (in.IsInteger()) {
        out = in.AsInt();
        return true;
    }
    if (in.IsString()) return ReadEnumName(in, names, out, ctx, type);
    if (in.IsArray()) {
        int64_t v = 0;
        bool ok = true;
        for (size_t i = 0; i < in.Size(); ++i) {
            DataValue e = in.At(i);
            int64_t one = 0;
            if (!e.IsString()) {
                ctx.ExpectError(e, "a name");
                ok = false;
            } else if (ReadEnumName(e, names, one, ctx, type)) {
                v |= one;
            } else {
                ok = false;
            }
        }
        if (ok) out = v;
        return ok;
    }
    ctx.ExpectError(in, EnumExpected(type));
    return false;
}

void WriteEnum(const std::type_info& type, int64_t v, DataOut out) {
    const std::vector<EnumEntry>* names = FindEnumNames(type);
    if (names) {
        for (const EnumEntry& e : *names)
            if (e.value == v) {
                out.SetString(e.name);
                return;
            }
        // A set of single-bit flags, when the names cover every bit.
        int64_t covered = 0;
        std::vector<const EnumEntry*> parts;
        for (const EnumEntry& e : *names)
            if (e.value > 0 && (e.value & (e.value - 1)) == 0 && (v & e.value)) {
                covered |= e.value;
                parts.push_back(&e);
            }
        if (v > 0 && covered == v) {
            MakeEmptyArray(out);
            for (const EnumEntry* e : parts) out.Append().SetString(e->name);
            return;
        }
    }
    out.SetInt(v);
}

bool ReadColor(const DataValue& in, Color& out, ReadContext& ctx) {
    const std::string expected = FieldCodec<Color>::Expected();
    if (in.IsString()) {
        if (Color::FromHex(in.AsString(), out)) return true;
        ctx.ExpectError(in, expected);
        return false;
    }
    if (!in.IsArray() || (in.Size() != 3 && in.Size() != 4)) {
        ctx.ExpectError(in, expected);
        return false;
    }
    float f[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < in.Size(); ++i) {
        DataValue e = in.At(i);
        if (!e.IsNumber()) {
            ctx.ExpectError(e, "a number from 0 to 1");
            return false;
        }
        f[i] = static_cast<float>(e.AsDouble());
    }
    out = Color(f[0], f[1], f[2], f[3]);
    return true;
}

bool ReadLayerMask(const DataValue& in, LayerMask& out, ReadContext& ctx) {
    if (in.IsInteger()) {
        int64_t v = in.AsInt();
        if (v < INT32_MIN || v > UINT32_MAX) {
            ctx.ExpectError(in, "a 32-bit layer mask");
            return false;
        }
        out.value = static_cast<int>(static_cast<uint32_t>(v));
        return true;
    }
    if (!in.IsArray()) {
        ctx.ExpectError(in, FieldCodec<LayerMask>::Expected());
        return false;
    }
    int mask = 0;
    bool ok = true;
    for (size_t i = 0; i < in.Size(); ++i) {
        DataValue e = in.At(i);
        if (!e.IsString()) {
            ctx.ExpectError(e, "a layer name");
            ok = false;
            continue;
        }
        int layer = LayerMask::NameToLayer(e.AsString());
        if (layer < 0) {
            ctx.Error(e, "unknown layer '" + e.AsString() + "'" +
                             DidYouMean(e.AsString(), LayerMask::LayerNames()));
            ok = false;
            continue;
        }
        mask |= 1 << layer;
    }
    if (ok) out.value = mask;
    return ok;
}

void WriteLayerMask(const LayerMask& v, DataOut out) {
    uint32_t bits = static_cast<uint32_t>(v.value);
    for (int l = 0; l < 32; ++l)
        if ((bits >> l) & 1u && LayerMask::LayerToName(l).empty()) {
            out.SetInt(v.value);
            return;
        }
    MakeEmptyArray(out);
    for (int l = 0; l < 32; ++l)
        if ((bits >> l) & 1u) out.Append().SetString(LayerMask::LayerToName(l));
}

bool ReadKeyframe(const DataValue& in, Keyframe& out, ReadContext& ctx) {
    const std::string expected = FieldCodec<Keyframe>::Expected();
    float f[4] = {0, 0, 0, 0};
    if (in.IsArray() && (in.Size() == 2 || in.Size() == 4)) {
        for (size_t i = 0; i < in.Size(); ++i) {
            DataValue e = in.At(i);
            if (!ReadFloatValue(e, f[i]) || (i < 2 && !e.IsNumber())) {
                ctx.ExpectError(e, i < 2 ? "a number" : "a number, \"Infinity\" or \"-Infinity\"");
                return false;
            }
        }
    } else if (in.IsObject()) {
        static const std::string keys[] = {"time", "value", "inTangent", "outTangent"};
        bool ok = true;
        in.ForEachMember([&](const std::string& key, const DataValue& e) {
            size_t i = 0;
            while (i < 4 && keys[i] != key) ++i;
            if (i == 4) {
                ctx.Error(e, "unknown member '" + key + "' of a key (time, value, inTangent, " +
                                 "outTangent)");
                ok = false;
            } else if (!ReadFloatValue(e, f[i])) {
                ctx.ExpectError(e, "a number");
                ok = false;
            }
        });
        if (!ok) return false;
    } else {
        ctx.ExpectError(in, expected);
        return false;
    }
    out = Keyframe(f[0], f[1], f[2], f[3]);
    return true;
}

void WriteKeyframe(const Keyframe& k, DataOut out) {
    float f[] = {k.time, k.value, k.inTangent, k.outTangent};
    WriteFloats(f, 4, out);
}

}  // namespace detail

// ---- Persistent calls ----

bool PersistentCall::Invoke() const {
    Object* t = target.Get();
    if (!t) {
        Log::Warning("PersistentCall", "the target of '" + method + "' is gone");
        return false;
    }
    if (!InvokeMethod(*t, method, argument)) {
        Log::Warning("PersistentCall",
                     "'" + t->GetTypeInfo()->Name() + "' has no method '" + method + "'");
        return false;
    }
    return true;
}

namespace {
const char* ArgumentKindName(MethodArgument::Kind k) {
    switch (k) {
        case MethodArgument::Kind::Int:
            return "int";
        case MethodArgument::Kind::Float:
            return "float";
        case MethodArgument::Kind::String:
            return "string";
        case MethodArgument::Kind::Bool:
            return "bool";
        case MethodArgument::Kind::Object:
            return "object";
        default:
            return "no";
    }
}

// Only the conversions InvokeMethod makes; anything else is a mistake in the file.
bool ArgumentFits(MethodArgument::Kind given, MethodArgument::Kind wanted) {
    MethodArgument probe;
    probe.kind = given;
    return ConvertArgument(probe, wanted);
}
}  // namespace

bool FieldCodec<PersistentCall>::Read(const DataValue& in, PersistentCall& out, ReadContext& ctx) {
    if (!in.IsObject()) {
        ctx.ExpectError(in, Expected());
        return false;
    }
    using K = MethodArgument::Kind;
    PersistentCall call;
    bool ok = true;
    const TypeInfo* targetType = nullptr;
    int arguments = 0;
    DataValue methodValue;
    in.ForEachMember([&](const std::string& key, const DataValue& v) {
        if (key == "target") {
            if (!v.IsString()) {
                ctx.ExpectError(v, "a reference to the target");
                ok = false;
                return;
            }
            Object* o = nullptr;
            if (ctx.ResolveReference(v, Object::StaticType(), o, targetType))
                call.target = Ref<Object>(o);
            else
                ok = false;
        } else if (key == "method") {
            ok = ctx.Read(v, call.method) && ok;
        } else if (key == "int") {
            ++arguments;
            call.argument.kind = K::Int;
            ok = ctx.Read(v, call.argument.intValue) && ok;
        } else if (key == "float") {
            ++arguments;
            call.argument.kind = K::Float;
            ok = ctx.Read(v, call.argument.floatValue) && ok;
        } else if (key == "string") {
            ++arguments;
            call.argument.kind = K::String;
            ok = ctx.Read(v, call.argument.stringValue) && ok;
        } else if (key == "bool") {
            ++arguments;
            call.argument.kind = K::Bool;
            ok = ctx.Read(v, call.argument.boolValue) && ok;
        } else if (key == "object") {
            ++arguments;
            call.argument.kind = K::Object;
            ok = ctx.Read(v, call.argument.objectValue) && ok;
        } else {
            ctx.Error(v, "unknown member '" + key + "' of a call" +
                             DidYouMean(key, {"target", "method", "int", "float", "string", "bool",
                                              "object"}));
            ok = false;
        }
    });
    if (arguments > 1) {
        ctx.Error(in, "a call takes at most one argument");
        ok = false;
    }
    if (!in.Member("target").IsPresent() || !in.Member("method").IsPresent()) {
        ctx.Error(in, "a call needs a \"target\" and a \"method\"");
        return false;
    }
    if (ok && targetType) {
        const MethodInfo* m = targetType->FindMethod(call.method);
        DataValue mv = in.Member("method");
        if (!m) {
            std::vector<std::string> known;
            for (const TypeInfo* t = targetType; t; t = t->Base())
                for (const MethodInfo& mi : t->methods) known.push_back(mi.name);
            ctx.Error(mv, "'" + targetType->Name() + "' has no method '" + call.method +
                              "' that data may call" + DidYouMean(call.method, known));
            ok = false;
        } else if (!ArgumentFits(call.argument.kind, m->argument)) {
            ctx.Error(mv, "method '" + call.method + "' of '" + targetType->Name() + "' takes " +
                              ArgumentKindName(m->argument) + " argument, not " +
                              ArgumentKindName(call.argument.kind));
            ok = false;
        }
    }
    if (ok) out = std::move(call);
    return ok;
}

void FieldCodec<PersistentCall>::Write(const PersistentCall& v, DataOut out, WriteContext& ctx) {
    W(out.RawJson()) = Json::object();
    FieldCodec<Ref<Object>>::Write(v.target, out.Member("target"), ctx);
    out.Member("method").SetString(v.method);
    using K = MethodArgument::Kind;
    switch (v.argument.kind) {
        case K::Int:
            out.Member("int").SetInt(v.argument.intValue);
            break;
        case K::Float:
            out.Member("float").SetFloat(v.argument.floatValue);
            break;
        case K::String:
            out.Member("string").SetString(v.argument.stringValue);
            break;
        case K::Bool:
            out.Member("bool").SetBool(v.argument.boolValue);
            break;
        case K::Object:
            FieldCodec<Ref<Object>>::Write(v.argument.objectValue, out.Member("object"), ctx);
            break;
        default:
            break;
    }
}

}  // namespace engine
