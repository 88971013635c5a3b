// Field kinds: how each C++ type of a described field is read from and written to content files.
// Included by class_description.h. A layer above the engine adds a kind by specialising
// FieldCodec for its own type, in its own header:
//
//   template <>
//   struct engine::FieldCodec<MyKind> {
//       static std::string Expected();                                   // for messages
//       static bool Read(const DataValue& in, MyKind& out, ReadContext& ctx);  // errors via ctx
//       static void Write(const MyKind& v, DataOut out, WriteContext& ctx);
//       static void Walk(MyKind& v, FieldWalker& w);   // optional: expose parts to field walks
//   };
//
// Read may delegate to other kinds with ctx.Read(in.Member("x"), out.x).
#pragma once

#include <cmath>
#include <limits>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/animation_curve.h"
#include "engine/core/color.h"
#include "engine/core/layers.h"
#include "engine/core/quaternion.h"
#include "engine/core/rect.h"
#include "engine/core/vector2.h"
#include "engine/core/vector3.h"
#include "engine/core/vector4.h"

namespace engine {

namespace detail {
// Shared bodies of the kinds below (field_codecs.cpp).
bool ReadInteger(const DataValue& in, int64_t min, int64_t max, int64_t& out, ReadContext& ctx);
bool ReadFloats(const DataValue& in, float* out, size_t n, ReadContext& ctx,
                const std::string& expected);
void WriteFloats(const float* v, size_t n, DataOut out);
// `min` and `max` bound the enum's underlying type (the only check for an enum without names).
bool ReadEnum(const DataValue& in, const std::type_info& type, int64_t min, int64_t max,
              int64_t& out, ReadContext& ctx);
void WriteEnum(const std::type_info& type, int64_t v, DataOut out);
std::string EnumExpected(const std::type_info& type);
// JSON Schemas of the shared kinds.
void IntegerSchema(int64_t min, int64_t max, DataOut out);
void EnumSchema(const std::type_info& type, DataOut out);
void NumberArraySchema(size_t n, DataOut out);
void ColorSchema(DataOut out);
void LayerMaskSchema(DataOut out);
void ArraySchema(void (*items)(DataOut), DataOut out);
void TypeSchema(const char* type, const std::string& description, DataOut out);
void ReferenceSchema(const std::string& description, DataOut out);
bool ReadColor(const DataValue& in, Color& out, ReadContext& ctx);
bool ReadLayerMask(const DataValue& in, LayerMask& out, ReadContext& ctx);
void WriteLayerMask(const LayerMask& v, DataOut out);
bool ReadKeyframe(const DataValue& in, Keyframe& out, ReadContext& ctx);
void WriteKeyframe(const Keyframe& k, DataOut out);

template <class V>
struct RefTarget {
    using Type = void;
};
template <class T>
struct RefTarget<Ref<T>> {
    using Type = T;
};

template <class V>
const SlotOps& SlotOpsOf() {
    static const SlotOps ops = [] {
        SlotOps o;
        o.type = &typeid(V);
        using T = typename RefTarget<V>::Type;
        if constexpr (!std::is_void_v<T>) {
            o.referenceType = []() -> const TypeInfo* { return &T::StaticType(); };
            o.getReference = [](const void* v) -> Object* {
                return static_cast<const Ref<T>*>(v)->Get();
            };
            o.setReference = [](void* v, Object* t) {
                *static_cast<Ref<T>*>(v) = Ref<T>(static_cast<T*>(t));
            };
        }
        return o;
    }();
    return ops;
}
}  // namespace detail

// Things with a static Describe(ClassBuilder<R>&) that are not engine objects: nested records.
template <class R>
concept DescribedRecord = !std::is_base_of_v<Object, R> && requires(ClassBuilder<R> & b) {
    R::Describe(b);
};

template <>
struct FieldCodec<bool> {
    static std::string Expected() { return "true or false"; }
    static void Schema(DataOut out) { detail::TypeSchema("boolean", "", out); }
    static bool Read(const DataValue& in, bool& out, ReadContext& ctx) {
        if (!in.IsBool()) {
            ctx.ExpectError(in, Expected());
            return false;
        }
        out = in.AsBool();
        return true;
    }
    static void Write(bool v, DataOut out, WriteContext&) { out.SetBool(v); }
};

template <class V>
requires(std::is_integral_v<V> && !std::is_same_v<V, bool>) struct FieldCodec<V> {
    static std::string Expected() {
        return std::is_signed_v<V> ? "an integer" : "a whole number from 0";
    }
    static void Schema(DataOut out) {
        detail::IntegerSchema(static_cast<int64_t>(std::numeric_limits<V>::min()),
                              std::numeric_limits<V>::max() > std::numeric_limits<int64_t>::max()
                                  ? std::numeric_limits<int64_t>::max()
                                  : static_cast<int64_t>(std::numeric_limits<V>::max()),
                              out);
    }
    static bool Read(const DataValue& in, V& out, ReadContext& ctx) {
        int64_t v = 0;
        int64_t max = std::numeric_limits<V>::max() > std::numeric_limits<int64_t>::max()
                          ? std::numeric_limits<int64_t>::max()
                          : static_cast<int64_t>(std::numeric_limits<V>::max());
        if (!detail::ReadInteger(in, static_cast<int64_t>(std::numeric_limits<V>::min()), max, v,
                                 ctx))
            return false;
        out = static_cast<V>(v);
        return true;
    }
    static void Write(V v, DataOut out, WriteContext&) { out.SetInt(static_cast<int64_t>(v)); }
};

template <class V>
requires std::is_floating_point_v<V>
struct FieldCodec<V> {
    static std::string Expected() { return "a number"; }
    static void Schema(DataOut out) { detail::TypeSchema("number", "", out); }
    static bool Read(const DataValue& in, V& out, ReadContext& ctx) {
        if (!in.IsNumber()) {
            ctx.ExpectError(in, Expected());
            return false;
        }
        out = static_cast<V>(in.AsDouble());
        return true;
    }
    static void Write(V v, DataOut out, WriteContext&) {
        if constexpr (std::is_same_v<V, float>)
            out.SetFloat(v);
        else
            out.SetDouble(static_cast<double>(v));
    }
};

template <>
struct FieldCodec<std::string> {
    static std::string Expected() { return "a string"; }
    static void Schema(DataOut out) { detail::TypeSchema("string", "", out); }
    static bool Read(const DataValue& in, std::string& out, ReadContext& ctx) {
        if (!in.IsString()) {
            ctx.ExpectError(in, Expected());
            return false;
        }
        out = in.AsString();
        return true;
    }
    static void Write(const std::string& v, DataOut out, WriteContext&) { out.SetString(v); }
};

// Enums: a declared name or its number; for flag sets also a list of names (their values OR-ed)
// or any number made of declared bits. Numbers that name no value are refused.
template <class E>
requires std::is_enum_v<E>
struct FieldCodec<E> {
    static std::string Expected() { return detail::EnumExpected(typeid(E)); }
    static void Schema(DataOut out) { detail::EnumSchema(typeid(E), out); }
    static bool Read(const DataValue& in, E& out, ReadContext& ctx) {
        using U = std::underlying_type_t<E>;
        constexpr int64_t max = std::numeric_limits<U>::max() > std::numeric_limits<int64_t>::max()
                                    ? std::numeric_limits<int64_t>::max()
                                    : static_cast<int64_t>(std::numeric_limits<U>::max());
        int64_t v = 0;
        if (!detail::ReadEnum(in, typeid(E), static_cast<int64_t>(std::numeric_limits<U>::min()),
                              max, v, ctx))
            return false;
        out = static_cast<E>(v);
        return true;
    }
    static void Write(E v, DataOut out, WriteContext&) {
        detail::WriteEnum(typeid(E), static_cast<int64_t>(v), out);
    }
};

// Vectors and rects: arrays of their components.
template <class V, size_t N>
struct FloatArrayCodec {
    static bool Read(const DataValue& in, V& out, ReadContext& ctx, const std::string& expected) {
        float f[N];
        if (!detail::ReadFloats(in, f, N, ctx, expected)) return false;
        out = Make(f);
        return true;
    }
    static V Make(const float* f) {
        if constexpr (N == 2)
            return V(f[0], f[1]);
        else if constexpr (N == 3)
            return V(f[0], f[1], f[2]);
        else
            return V(f[0], f[1], f[2], f[3]);
    }
};

template <>
struct FieldCodec<Vector2> {
    static std::string Expected() { return "a Vector2 as [x, y]"; }
    static void Schema(DataOut out) { detail::NumberArraySchema(2, out); }
    static bool Read(const DataValue& in, Vector2& out, ReadContext& ctx) {
        return FloatArrayCodec<Vector2, 2>::Read(in, out, ctx, Expected());
    }
    static void Write(const Vector2& v, DataOut out, WriteContext&) {
        float f[] = {v.x, v.y};
        detail::WriteFloats(f, 2, out);
    }
};

template <>
struct FieldCodec<Vector3> {
    static std::string Expected() { return "a Vector3 as [x, y, z]"; }
    static void Schema(DataOut out) { detail::NumberArraySchema(3, out); }
    static bool Read(const DataValue& in, Vector3& out, ReadContext& ctx) {
        return FloatArrayCodec<Vector3, 3>::Read(in, out, ctx, Expected());
    }
    static void Write(const Vector3& v, DataOut out, WriteContext&) {
        float f[] = {v.x, v.y, v.z};
        detail::WriteFloats(f, 3, out);
    }
};

template <>
struct FieldCodec<Vector4> {
    static std::string Expected() { return "a Vector4 as [x, y, z, w]"; }
    static void Schema(DataOut out) { detail::NumberArraySchema(4, out); }
    static bool Read(const DataValue& in, Vector4& out, ReadContext& ctx) {
        return FloatArrayCodec<Vector4, 4>::Read(in, out, ctx, Expected());
    }
    static void Write(const Vector4& v, DataOut out, WriteContext&) {
        float f[] = {v.x, v.y, v.z, v.w};
        detail::WriteFloats(f, 4, out);
    }
};

template <>
struct FieldCodec<Rect> {
    static std::string Expected() { return "a Rect as [x, y, width, height]"; }
    static void Schema(DataOut out) { detail::NumberArraySchema(4, out); }
    static bool Read(const DataValue& in, Rect& out, ReadContext& ctx) {
        return FloatArrayCodec<Rect, 4>::Read(in, out, ctx, Expected());
    }
    static void Write(const Rect& v, DataOut out, WriteContext&) {
        float f[] = {v.x, v.y, v.width, v.height};
        detail::WriteFloats(f, 4, out);
    }
};

// Rotations are written as Euler angles in degrees (turning about z, then x, then y).
template <>
struct FieldCodec<Quaternion> {
    static std::string Expected() { return "Euler angles in degrees as [x, y, z]"; }
    static void Schema(DataOut out) { detail::NumberArraySchema(3, out); }
    static bool Read(const DataValue& in, Quaternion& out, ReadContext& ctx) {
        float f[3];
        if (!detail::ReadFloats(in, f, 3, ctx, Expected())) return false;
        out = Quaternion::Euler(f[0], f[1], f[2]);
        return true;
    }
    static void Write(const Quaternion& q, DataOut out, WriteContext&) {
        Vector3 e = q.eulerAngles();
        float f[] = {e.x, e.y, e.z};
        detail::WriteFloats(f, 3, out);
    }
};

template <>
struct FieldCodec<Color> {
    static std::string Expected() {
        return "a colour as \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a] (0..1, alpha optional)";
    }
    static void Schema(DataOut out) { detail::ColorSchema(out); }
    static bool Read(const DataValue& in, Color& out, ReadContext& ctx) {
        return detail::ReadColor(in, out, ctx);
    }
    static void Write(const Color& c, DataOut out, WriteContext&) {
        float f[] = {c.r, c.g, c.b, c.a};
        detail::WriteFloats(f, 4, out);
    }
};

template <>
struct FieldCodec<LayerMask> {
    static std::string Expected() { return "a layer mask: a list of layer names or an integer"; }
    static void Schema(DataOut out) { detail::LayerMaskSchema(out); }
    static bool Read(const DataValue& in, LayerMask& out, ReadContext& ctx) {
        return detail::ReadLayerMask(in, out, ctx);
    }
    static void Write(const LayerMask& v, DataOut out, WriteContext&) {
        detail::WriteLayerMask(v, out);
    }
};

template <>
struct FieldCodec<Keyframe> {
    static std::string Expected() {
        return "a key as [time, value], [time, value, inTangent, outTangent] or an object with "
               "those members";
    }
    static bool Read(const DataValue& in, Keyframe& out, ReadContext& ctx) {
        return detail::ReadKeyframe(in, out, ctx);
    }
    static void Write(const Keyframe& k, DataOut out, WriteContext&) {
        detail::WriteKeyframe(k, out);
    }
};

// A curve is its list of keys (kept sorted by time).
template <>
struct FieldCodec<AnimationCurve> {
    static std::string Expected() { return "a curve as a list of keys"; }
    static bool Read(const DataValue& in, AnimationCurve& out, ReadContext& ctx) {
        if (!in.IsArray()) {
            ctx.ExpectError(in, Expected());
            return false;
        }
        std::vector<Keyframe> keys(in.Size());
        bool ok = true;
        for (size_t i = 0; i < keys.size(); ++i) {
            DataValue k = in.At(i);
            ok = detail::ReadKeyframe(k, keys[i], ctx) && ok;
        }
        if (ok) out = AnimationCurve(std::move(keys));
        return ok;
    }
    static void Write(const AnimationCurve& c, DataOut out, WriteContext&);
};

// Arrays of any kind: the file's array replaces the whole list.
template <class V>
struct FieldCodec<std::vector<V>> {
    static_assert(!std::is_same_v<V, bool>, "use std::vector<char> or a record for bool lists");
    static std::string Expected() { return "an array (of " + FieldCodec<V>::Expected() + ")"; }
    static void Schema(DataOut out) { detail::ArraySchema(&detail::SchemaOf<V>, out); }
    static bool Read(const DataValue& in, std::vector<V>& out, ReadContext& ctx) {
        if (!in.IsArray()) {
            ctx.ExpectError(in, "an array");
            return false;
        }
        std::vector<V> items(in.Size());
        bool ok = true;
        for (size_t i = 0; i < items.size(); ++i) {
            DataValue e = in.At(i);
            ok = FieldCodec<V>::Read(e, items[i], ctx) && ok;
        }
        if (ok) out = std::move(items);
        return ok;
    }
    static void Write(const std::vector<V>& v, DataOut out, WriteContext& ctx);
    static void Walk(std::vector<V>& v, FieldWalker& w) {
        for (size_t i = 0; i < v.size(); ++i) w.Value(v[i], static_cast<int>(i));
    }
};

// References to objects, components and assets: a content path, "#id" or "#id/Type", or null.
template <class T>
struct FieldCodec<Ref<T>> {
    static std::string Expected() {
        return "a reference to a " + T::StaticType().Name() +
               " (a content path, \"#id\" or \"#id/Type\") or null";
    }
    static void Schema(DataOut out) { detail::ReferenceSchema(Expected(), out); }
    static bool Read(const DataValue& in, Ref<T>& out, ReadContext& ctx) {
        if (in.IsNull()) {
            out.Reset();
            return true;
        }
        if (!in.IsString()) {
            ctx.ExpectError(in, Expected());
            return false;
        }
        Object* o = nullptr;
        const TypeInfo* actual = nullptr;
        if (!ctx.ResolveReference(in, T::StaticType(), o, actual)) return false;
        out = Ref<T>(static_cast<T*>(o));
        return true;
    }
    static void Write(const Ref<T>& v, DataOut out, WriteContext& ctx) {
        std::string n = ctx.ReferenceName(v.Get());
        if (n.empty())
            out.SetNull();
        else
            out.SetString(n);
    }
};

// Nested records: a JSON object of the record's described fields.
template <DescribedRecord R>
struct FieldCodec<R> {
    static std::string Expected() { return "an object of fields"; }
    static void Schema(DataOut out) { RecordDescription<R>().WriteSchema(out); }
    static bool Read(const DataValue& in, R& out, ReadContext& ctx) {
        if (!in.IsObject()) {
            ctx.ExpectError(in, Expected());
            return false;
        }
        return RecordDescription<R>().ReadRecord(&out, in, ctx);
    }
    static void Write(const R& v, DataOut out, WriteContext& ctx) {
        RecordDescription<R>().WriteRecord(&v, out, ctx);
    }
    static void Walk(R& v, FieldWalker& w) { w.Record(RecordDescription<R>(), &v); }
};

namespace detail {
void MakeEmptyArray(DataOut out);
void MakeEmptyObject(DataOut out);
}  // namespace detail

inline void FieldCodec<AnimationCurve>::Write(const AnimationCurve& c, DataOut out, WriteContext&) {
    detail::MakeEmptyArray(out);
    for (const Keyframe& k : c.keys) detail::WriteKeyframe(k, out.Append());
}

template <class V>
void FieldCodec<std::vector<V>>::Write(const std::vector<V>& v, DataOut out, WriteContext& ctx) {
    detail::MakeEmptyArray(out);
    for (const V& e : v) FieldCodec<V>::Write(e, out.Append(), ctx);
}

}  // namespace engine
