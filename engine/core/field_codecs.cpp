// Field codecs: the built-in field kinds (numbers, vectors, enums, colours, masks, curves) and
// reference resolution for Ref fields.
#include "engine/core/class_description.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/assets.h"
#include "engine/core/content.h"
#include "engine/core/game_object.h"

namespace engine {

using Json = nlohmann::json;

namespace {
// Undoes the type erasure of RawJson(). Nothing checks the cast, so the pointer must really be to
// an nlohmann Json.
const Json& J(const void* p) {
    return *static_cast<const Json*>(p);
}
// The writable counterpart of J. The schema functions below assign through it, and such an
// assignment replaces the whole node, so keys added one by one must come after it.
Json& W(DataOut out) {
    return *static_cast<Json*>(out.RawJson());
}
}  // namespace

// ---- References ----

namespace {
bool IsComponentType(const TypeInfo& t) {
    return t.IsA(Component::StaticType());
}

// Checks that `found` fits `expected` and reports the mismatch otherwise.
bool CheckFits(ReadContext& ctx, const DataValue& in, const TypeInfo& found,
               const TypeInfo& expected) {
    // IsA lets a derived type stand in for its base. On a mismatch the message names both types,
    // and the caller only has to return false.
    if (found.IsA(expected)) return true;
    ctx.Error(in,
              "'" + in.AsString() + "' is a " + found.Name() + ", expected a " + expected.Name());
    return false;
}
}  // namespace

// Turns a reference string into a live object. The type of the field picks the loader, and the
// result is then checked against that type. On success `actual` is the object's own type, which
// may be derived from `expected`; on the failures reported in this function both outputs stay
// null.
bool ReadContext::ResolveReference(const DataValue& in, const TypeInfo& expected, Object*& out,
                                   const TypeInfo*& actual) {
    out = nullptr;
    actual = nullptr;
    const std::string& ref = in.AsString();
    // Tested before everything else, because a '#' reference is not a content path and would only
    // fail the file lookup below.
    if (!ref.empty() && ref[0] == '#') return ResolveLocal(in, ref, expected, out, actual);
    if (ref.empty()) {
        ExpectError(in, "a reference (a content path, \"#id\" or \"#id/Type\") or null");
        return false;
    }
    bool wantsObject = expected.IsA(GameObject::StaticType()) || IsComponentType(expected);
    bool wantsAsset = expected.IsA(DataAsset::StaticType());
    // A type that is neither an object, a component nor an asset (a common base, say) cannot tell
    // which loader to use, so the path decides: "prefabs/door" goes to LoadPrefab, "items/key" to
    // Assets::Load.
    if (!wantsObject && !wantsAsset) wantsObject = ref.starts_with("prefabs/");
    // Checked before loading, so that a mistyped path gets the missing-file message and the "did
    // not load" errors below are left for files that exist.
    if (!Content::FileExists(ref)) {
        Error(in, Content::MissingMessage(ref, "file"));
        return false;
    }
    if (!wantsObject) {
        // The loader gets this context's error list; the error added below then marks the place
        // that holds the reference.
        DataAsset* asset = Assets::Load(ref, errors_);
        if (!asset) {
            Error(in, "dangling reference: asset '" + ref + "' did not load");
            return false;
        }
        // The path alone does not fix the type of the asset, so it is checked only once loaded.
        // `out` is set after the check and never holds an object of the wrong type.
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
        // The first component that fits wins, so with two matching components on the root the
        // order of GetAllComponents decides. Derived components match as well.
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
    // Refuses a prefab path in a field whose type a GameObject does not satisfy, which can happen
    // when only the "prefabs/" prefix led here.
    if (!CheckFits(*this, in, GameObject::StaticType(), expected)) return false;
    out = root;
    actual = &GameObject::StaticType();
    return true;
}

// Reports the error and leaves the outputs alone; ResolveReference has already set them to null.
bool ReadContext::ResolveLocal(const DataValue& in, const std::string& ref, const TypeInfo&,
                               Object*&, const TypeInfo*&) {
    Error(in, "'" + ref + "' refers to a scene object, which only scene and prefab files may do");
    return false;
}

// The reverse of ResolveReference for content paths. A target that fails Exists, or is of no known
// kind, gives an empty string.
std::string WriteContext::ReferenceName(const Object* target) {
    if (!Exists(target)) return "";
    if (auto* a = dynamic_cast<const DataAsset*>(target)) return a->assetPath;
    if (auto* go = dynamic_cast<const GameObject*>(target)) return Assets::PrefabPathOf(go);
    // A component is named by the path of its prefab alone. On reading, ResolveReference searches
    // the root again for the type the field expects.
    if (auto* c = dynamic_cast<const Component*>(target)) {
        std::string p = Assets::PrefabPathOf(c->gameObject());
        return p;
    }
    return "";
}

// Returns false and changes nothing when the field is not a reference or the target's type does
// not fit. A null target skips the type check and is passed on to the setter.
bool FieldSlot::SetReferenceTarget(Object* target) {
    if (!ops_->setReference) return false;
    if (target && !target->GetTypeInfo()->IsA(*ops_->referenceType())) return false;
    ops_->setReference(value_, target);
    changed_ = true;
    return true;
}

// ---- Built-in kinds ----

namespace detail {

// Reads an integer within min..max, both inclusive, and writes `out` only on success. A `min` of 0
// or more marks an unsigned field, which gets its own wording in the errors.
bool ReadInteger(const DataValue& in, int64_t min, int64_t max, int64_t& out, ReadContext& ctx) {
    if (!in.IsInteger()) {
        ctx.ExpectError(in, min < 0 ? "an integer" : "a whole number from 0");
        return false;
    }
    const Json& j = J(in.RawJson());
    // The library keeps unsigned numbers as a separate kind, and those cannot be negative. Asking
    // for the kind first avoids converting a huge unsigned value to int64_t, where it could look
    // negative.
    bool negative = !j.is_number_unsigned() && j.get<int64_t>() < 0;
    if (negative && min >= 0) {
        ctx.ExpectError(in, "a whole number from 0");
        return false;
    }
    int64_t v = in.AsInt();
    // The last test catches numbers above INT64_MAX, which do not fit `v`. For example
    // 18446744073709551615 converted to int64_t is -1, which would pass the range check of a
    // signed field.
    if (v < min || v > max || (j.is_number_unsigned() && j.get<uint64_t>() > uint64_t(INT64_MAX))) {
        ctx.ExpectError(in,
                        "an integer from " + std::to_string(min) + " to " + std::to_string(max));
        return false;
    }
    out = v;
    return true;
}

namespace {
// JSON has no literal for infinity, so the two strings stand for it. Failure is not reported here,
// as each caller words its own error, and `out` is then left unchanged.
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

// The length must be exactly `n`. Elements are stored as they are read, so after a false return
// `out` may be partly filled: [1, 2, "x"] has already set the first two.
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

// Builds the text shared by the read errors and the schema description. Names A and B give "one of
// A, B (or its number)", or the list wording when the enum is a flag enum.
std::string EnumExpected(const std::type_info& type) {
    const std::vector<EnumEntry>* names = FindEnumNames(type);
    if (!names || names->empty()) return "an integer (the enum has no declared names)";
    std::string s = "one of ";
    for (size_t i = 0; i < names->size(); ++i) s += (i ? ", " : "") + (*names)[i].name;
    return s + (IsFlagEnum(type) ? " (a list of them, or their number)" : " (or its number)");
}

namespace {
// Names must match exactly, including case. `names` may be null; every name is then unknown and
// EnumExpected supplies the wording for an enum without names.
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

// A number is a value only when the enum declares it (or, for flags, when it is made of
// declared bits): anything else would reach code that switches over the enum.
bool IsDeclaredValue(const std::vector<EnumEntry>& names, bool flags, int64_t v) {
    // With 1, 2 and 4 declared, `bits` is 7: the flag value 5 passes since 5 & ~7 is 0, while 8
    // fails. Zero and negative values pass only when an entry has exactly that value.
    int64_t bits = 0;
    for (const EnumEntry& e : names) {
        if (e.value == v) return true;
        bits |= e.value;
    }
    return flags && v > 0 && (v & ~bits) == 0;
}
}  // namespace

bool ReadEnum(const DataValue& in, const std::type_info& type, int64_t min, int64_t max,
              int64_t& out, ReadContext& ctx) {
    const std::vector<EnumEntry>* names = FindEnumNames(type);
    const bool flags = IsFlagEnum(type);
    if (in.IsInteger()) {
        int64_t v = 0;
        if (!ReadInteger(in, min, max, v, ctx)) return false;
        // An enum without declared names has nothing to check against, so any number in range is
        // accepted.
        if (names && !names->empty() && !IsDeclaredValue(*names, flags, v)) {
            ctx.Error(in, std::to_string(v) +
                              (flags ? " is not made of the enum's flags"
                                     : " is not a value of the enum") +
                              "; expected " + EnumExpected(type));
            return false;
        }
        out = v;
        return true;
    }
    if (in.IsString()) return ReadEnumName(in, names, out, ctx, type);
    if (in.IsArray() && flags) {
        int64_t v = 0;
        // A bad element does not stop the loop, so one read reports every mistake in the list.
        // `out` is written only when all names were found; an empty list gives 0.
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

// Picks the most readable form that loses nothing: an exact name first, then for flags a list of
// names, otherwise the number. A declared combination is thus written as its own name, not as its
// parts.
void WriteEnum(const std::type_info& type, int64_t v, DataOut out) {
    const std::vector<EnumEntry>* names = FindEnumNames(type);
    if (names) {
        for (const EnumEntry& e : *names)
            if (e.value == v) {
                out.SetString(e.name);
                return;
            }
        if (!IsFlagEnum(type)) {
            out.SetInt(v);
            return;
        }
        // A set of single-bit flags, when the names cover every bit.
        int64_t covered = 0;
        std::vector<const EnumEntry*> parts;
        // A power of two shares no bit with the number below it: 4 & 3 is 0, but 6 & 5 is 4, so a
        // combined entry of 6 is skipped here.
        for (const EnumEntry& e : *names)
            if (e.value > 0 && (e.value & (e.value - 1)) == 0 && (v & e.value)) {
                covered |= e.value;
                parts.push_back(&e);
            }
        // With 1, 2 and 4 named, 3 is written as two names. For 9 only bit 1 is covered, and a
        // list would drop the 8, so the number is written instead.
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
    // Alpha starts at 1, so a three-number colour is opaque: [1, 0.5, 0] becomes (1, 0.5, 0, 1).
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
        // The range spans both signed and unsigned 32-bit notation, so -1 and 4294967295 give the
        // same mask with all bits set.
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
    // As in ReadEnum, the loop goes on after a bad name to report them all, and the mask is stored
    // only if every name resolved.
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
        // Each layer index is a bit position: layers 0 and 5 give 1 | 32 = 33. Repeating a name
        // changes nothing.
        mask |= 1 << layer;
    }
    if (ok) out.value = mask;
    return ok;
}

void WriteLayerMask(const LayerMask& v, DataOut out) {
    uint32_t bits = static_cast<uint32_t>(v.value);
    // One set bit without a layer name forces the numeric form, as a list of names would lose that
    // bit. With bits 0 and 9 set and layer 9 unnamed, 513 is written.
    for (int l = 0; l < 32; ++l)
        if ((bits >> l) & 1u && LayerMask::LayerToName(l).empty()) {
            out.SetInt(v.value);
            return;
        }
    MakeEmptyArray(out);
    for (int l = 0; l < 32; ++l)
        if ((bits >> l) & 1u) out.Append().SetString(LayerMask::LayerToName(l));
}

// Accepts [time, value], [time, value, inTangent, outTangent] or an object with those members.
// Whatever is left out stays 0, and `out` is written only on success.
bool ReadKeyframe(const DataValue& in, Keyframe& out, ReadContext& ctx) {
    const std::string expected = FieldCodec<Keyframe>::Expected();
    float f[4] = {0, 0, 0, 0};
    if (in.IsArray() && (in.Size() == 2 || in.Size() == 4)) {
        for (size_t i = 0; i < in.Size(); ++i) {
            DataValue e = in.At(i);
            // ReadFloatValue also takes the infinity strings, which the array form allows only for
            // tangents. The second test therefore insists on plain numbers for time and value.
            if (!ReadFloatValue(e, f[i]) || (i < 2 && !e.IsNumber())) {
                ctx.ExpectError(e, i < 2 ? "a number" : "a number, \"Infinity\" or \"-Infinity\"");
                return false;
            }
        }
    } else if (in.IsObject()) {
        // The order must match the slots of `f` and the Keyframe constructor call below, since the
        // index found here is where the value is stored.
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

// Writes all four numbers in the order that the array form of ReadKeyframe expects.
void WriteKeyframe(const Keyframe& k, DataOut out) {
    float f[] = {k.time, k.value, k.inTangent, k.outTangent};
    WriteFloats(f, 4, out);
}

}  // namespace detail

// ---- Schemas (hushrun --schema) ----

namespace detail {

// A schema with only a description puts no limit on the value; it serves as help text.
void DescriptionSchema(const std::string& expected, DataOut out) {
    W(out) = Json{{"description", expected}};
}

void TypeSchema(const char* type, const std::string& description, DataOut out) {
    W(out) = Json{{"type", type}};
    if (!description.empty()) W(out)["description"] = description;
}

// Both bounds are inclusive, like the range test in ReadInteger.
void IntegerSchema(int64_t min, int64_t max, DataOut out) {
    W(out) = Json{{"type", "integer"}, {"minimum", min}, {"maximum", max}};
}

void EnumSchema(const std::type_info& type, DataOut out) {
    const std::vector<EnumEntry>* names = FindEnumNames(type);
    if (!names || names->empty()) {
        TypeSchema("integer", EnumExpected(type), out);
        return;
    }
    Json nameList = Json::array(), values = Json::array();
    for (const EnumEntry& e : *names) {
        nameList.push_back(e.name);
        values.push_back(e.value);
    }
    // Reused in each branch below: as the schema of a single name and, for flags, of the list's
    // items.
    Json byName = {{"enum", nameList}};
    // The integer branch for flags is looser than ReadEnum: it admits any number from 0, while the
    // reader also refuses undeclared bits. Other enums list their declared values exactly.
    if (IsFlagEnum(type))
        W(out) = Json{{"anyOf",
                       {byName,
                        {{"type", "array"}, {"items", byName}, {"uniqueItems", true}},
                        {{"type", "integer"}, {"minimum", 0}}}}};
    else
        W(out) = Json{{"anyOf", {byName, {{"enum", values}}}}};
    // Has to follow the assignments above, which replace the whole node.
    W(out)["description"] = EnumExpected(type);
}

// Equal minimum and maximum pin the length to `n`, as ReadFloats requires.
void NumberArraySchema(size_t n, DataOut out) {
    W(out) =
        Json{{"type", "array"}, {"items", {{"type", "number"}}}, {"minItems", n}, {"maxItems", n}};
}

void ColorSchema(DataOut out) {
    W(out) = Json{{"anyOf",
                   {{{"type", "string"}, {"pattern", "^#([0-9A-Fa-f]{6}|[0-9A-Fa-f]{8})$"}},
                    {{"type", "array"},
                     {"items", {{"type", "number"}, {"minimum", 0}, {"maximum", 1}}},
                     {"minItems", 3},
                     {"maxItems", 4}}}},
                  {"description", FieldCodec<Color>::Expected()}};
}

// Layer names are plain strings here, so an unknown name passes the schema and is found only by
// ReadLayerMask.
void LayerMaskSchema(DataOut out) {
    W(out) = Json{{"anyOf",
                   {{{"type", "array"}, {"items", {{"type", "string"}}}},
                    {{"type", "integer"}, {"minimum", 0}}}},
                  {"description", FieldCodec<LayerMask>::Expected()}};
}

// `items` writes the element schema into a local node through a temporary DataOut. It must be done
// before the node is moved into the result, so it may not keep the DataOut.
void ArraySchema(void (*items)(DataOut), DataOut out) {
    Json itemSchema;
    items(DataOut(&itemSchema));
    W(out) = Json{{"type", "array"}, {"items", std::move(itemSchema)}};
}

// The schema can only ask for a string or null; whether the path exists and fits the field is
// decided in ResolveReference.
void ReferenceSchema(const std::string& description, DataOut out) {
    W(out) = Json{{"type", {"string", "null"}}, {"description", description}};
}

}  // namespace detail

}  // namespace engine
