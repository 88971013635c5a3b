// How variable references are written in content and met by field walks. A reference is an
// object with optional members "useMode" ("useConstant", "useVariable" or "monitorVariable"),
// "constantValue" (a value of the reference's type) and "variable" (an asset path or null);
// members left out keep their values. Field walks visit the reference itself and then its
// variable as a part.
#pragma once

#include <string>
#include <type_traits>

#include "engine/core/class_description.h"
#include "kitbag/variables/variable_reference.h"

namespace kitbag {
// Declares the names of VariableReference::UseMode once.
void DeclareUseModeNames();
}  // namespace kitbag

namespace engine {

template <class R>
requires(std::is_base_of_v<kitbag::VariableReference, R>&& requires(R& r) {
    r.variable;
    r.constantValue;
}) struct FieldCodec<R> {
    using Constant = decltype(R::constantValue);
    using Variable = decltype(R::variable);

    static std::string Expected() {
        return "a variable reference: an object with \"useMode\", \"constantValue\" (" +
               FieldCodec<Constant>::Expected() + ") and \"variable\"";
    }
    static bool Read(const DataValue& in, R& out, ReadContext& ctx) {
        kitbag::DeclareUseModeNames();
        if (!in.IsObject()) {
            ctx.ExpectError(in, Expected());
            return false;
        }
        bool ok = true;
        in.ForEachMember([&](const std::string& key, const DataValue& value) {
            if (key == "useMode")
                ok = ctx.Read(value, out.useMode) && ok;
            else if (key == "constantValue")
                ok = ctx.Read(value, out.constantValue) && ok;
            else if (key == "variable")
                ok = ctx.Read(value, out.variable) && ok;
            else {
                ctx.Error(value, "unknown member \"" + key +
                                     "\" of a variable reference (known: useMode, "
                                     "constantValue, variable)");
                ok = false;
            }
        });
        return ok;
    }
    static void Write(const R& v, DataOut out, WriteContext& ctx) {
        kitbag::DeclareUseModeNames();
        FieldCodec<kitbag::VariableReference::UseMode>::Write(v.useMode, out.Member("useMode"),
                                                              ctx);
        FieldCodec<Constant>::Write(v.constantValue, out.Member("constantValue"), ctx);
        FieldCodec<Variable>::Write(v.variable, out.Member("variable"), ctx);
    }
    static void Walk(R& v, FieldWalker& w) { w.Value(v.variable); }
};

}  // namespace engine
