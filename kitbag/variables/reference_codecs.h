// How variable references are written in content files. A reference is either a bare constant,
// in the same form as a plain field of its value type (5, true, "text", [1, 2, 3], "#RRGGBBAA"),
// or an object:
//
//   { "variable": "assets/variables/LevelN.json",      // asset path or null
//     "useMode": "useVariable" | "monitorVariable" | "useConstant",
//     "constant": <value> }
//
// Members left out keep their current values, except that a non-null "variable" without a
// "useMode" means useVariable; a bare constant switches to constant mode and keeps any variable
// (as a prefab override of the constant would). A variable of another type is an error at its
// pointer. Writing gives the bare constant for a constant reference without a variable, otherwise
// the object with "useMode" only where reading would not infer it and "constant" only when it is
// not zero. Field walks see the reference itself and then its variable slot, so cloning can
// re-point it. A quaternion constant is written as Euler angles, so the all-zero constant of a
// fresh reference comes back as the identity.
#pragma once

#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/class_description.h"
#include "kitbag/variables/template_reference.h"

namespace kitbag::detail {

// Names of the use modes, for files (registered once, on first use).
void DeclareUseModeNames();

// True when `in` has the JSON shape of a constant of T (the value kind then checks the rest).
template <class T>
bool HasConstantShape(const engine::DataValue& in) {
    if constexpr (std::is_same_v<T, bool>)
        return in.IsBool();
    else if constexpr (std::is_arithmetic_v<T>)
        return in.IsNumber();
    else if constexpr (std::is_same_v<T, std::string>)
        return in.IsString();
    else if constexpr (std::is_same_v<T, engine::Color>)
        return in.IsString() || in.IsArray();
    else
        return in.IsArray();
}

// The zero value, compared exactly (a zero quaternion is no rotation the value kind could name).
template <class T>
bool IsZeroValue(const T& v) {
    const T zero = TemplateReference<T>::ZeroValue();
    if constexpr (std::is_same_v<T, engine::Quaternion>)
        return v.x == zero.x && v.y == zero.y && v.z == zero.z && v.w == zero.w;
    else if constexpr (std::is_same_v<T, engine::Vector2>)
        return v.x == zero.x && v.y == zero.y;
    else if constexpr (std::is_same_v<T, engine::Vector3>)
        return v.x == zero.x && v.y == zero.y && v.z == zero.z;
    else
        return v == zero;
}

}  // namespace kitbag::detail

namespace engine {

// Every typed reference: a TemplateReference<T> with a `variable` handle of its variable class.
template <class R>
requires(std::is_base_of_v<kitbag::VariableReference, R>&& requires(R& r) {
    r.variable.Get();
}) struct FieldCodec<R> {
    using T = decltype(R::constantValue);
    using VariableRef = decltype(R::variable);
    using Mode = kitbag::VariableReference::UseMode;

    static std::string Expected() {
        return FieldCodec<T>::Expected() +
               " or { \"variable\": asset path, \"useMode\": \"useVariable\", \"monitorVariable\" "
               "or \"useConstant\", \"constant\": value }";
    }

    // The constant's own schema, or the object form with a variable asset.
    static void Schema(DataOut out) {
        kitbag::detail::DeclareUseModeNames();
        DataOut forms = out.Member("anyOf");
        detail::SchemaOf<T>(forms.Append());
        DataOut object = forms.Append();
        object.Member("type").SetString("object");
        DataOut members = object.Member("properties");
        detail::ReferenceSchema("a variable asset path", members.Member("variable"));
        detail::EnumSchema(typeid(Mode), members.Member("useMode"));
        detail::SchemaOf<T>(members.Member("constant"));
        object.Member("additionalProperties").SetBool(false);
        out.Member("description").SetString(Expected());
    }

    static bool Read(const DataValue& in, R& out, ReadContext& ctx) {
        if (kitbag::detail::HasConstantShape<T>(in)) {
            T constant = out.constantValue;
            if (!FieldCodec<T>::Read(in, constant, ctx)) return false;
            out.constantValue = constant;
            out.useMode = Mode::useConstant;
            return true;
        }
        if (!in.IsObject()) {
            ctx.ExpectError(in, Expected());
            return false;
        }
        kitbag::detail::DeclareUseModeNames();
        bool ok = true;
        bool modeGiven = false;
        Mode mode = out.useMode;
        VariableRef variable = out.variable;
        T constant = out.constantValue;
        bool variableGiven = false;
        in.ForEachMember([&](const std::string& key, const DataValue& v) {
            if (key == "variable") {
                variableGiven = true;
                ok = FieldCodec<VariableRef>::Read(v, variable, ctx) && ok;
            } else if (key == "useMode") {
                modeGiven = true;
                ok = FieldCodec<Mode>::Read(v, mode, ctx) && ok;
            } else if (key == "constant") {
                ok = FieldCodec<T>::Read(v, constant, ctx) && ok;
            } else {
                std::string near = NearestName(key, {"variable", "useMode", "constant"});
                ctx.Error(v, "unknown member '" + key + "' of a variable reference" +
                                 (near.empty() ? "" : " (did you mean '" + near + "'?)"));
                ok = false;
            }
        });
        if (!ok) return false;
        if (!modeGiven && variableGiven && variable) mode = Mode::useVariable;
        out.useMode = mode;
        out.variable = variable;
        out.constantValue = constant;
        return true;
    }

    static void Write(const R& v, DataOut out, WriteContext& ctx) {
        if (v.useMode == Mode::useConstant && !v.variable) {
            FieldCodec<T>::Write(v.constantValue, out, ctx);
            return;
        }
        kitbag::detail::DeclareUseModeNames();
        FieldCodec<VariableRef>::Write(v.variable, out.Member("variable"), ctx);
        const Mode inferred = v.variable ? Mode::useVariable : Mode::useConstant;
        if (v.useMode != inferred) FieldCodec<Mode>::Write(v.useMode, out.Member("useMode"), ctx);
        if (!kitbag::detail::IsZeroValue(v.constantValue))
            FieldCodec<T>::Write(v.constantValue, out.Member("constant"), ctx);
    }

    static void Walk(R& v, FieldWalker& w) { w.Value(v.variable); }
};

}  // namespace engine
