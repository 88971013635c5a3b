// Persistent method bindings: a target object, the name of a method its class lets data call and
// an optional argument, stored in content (button clicks, animation events).
#pragma once

#include <string>
#include <vector>

#include "engine/core/class_description.h"
#include "engine/core/type_info.h"

namespace engine {

struct PersistentCall {
    Ref<Object> target;
    std::string method;
    MethodArgument argument;  // Kind::None: no argument

    // Calls the method on the target; false (and a warning) when the target is gone or its class
    // has no method of that name.
    bool Invoke() const;
};

// The calls of one event, made in order.
struct PersistentCallList {
    std::vector<PersistentCall> calls;

    void Invoke() const {
        for (const PersistentCall& c : calls) c.Invoke();
    }
    bool empty() const { return calls.empty(); }
};

// In files: { "target": "#id/Type", "method": "Name" } plus at most one argument member:
// "int", "float", "string", "bool" or "object" (a reference).
template <>
struct FieldCodec<PersistentCall> {
    static std::string Expected() {
        return "a call { \"target\": reference, \"method\": name, optional \"int\" | \"float\" | "
               "\"string\" | \"bool\" | \"object\" argument }";
    }
    static bool Read(const DataValue& in, PersistentCall& out, ReadContext& ctx);
    static void Write(const PersistentCall& v, DataOut out, WriteContext& ctx);
    static void Walk(PersistentCall& v, FieldWalker& w) {
        w.Value(v.target);
        w.Value(v.argument.objectValue);
    }
};

// In files: an array of calls.
template <>
struct FieldCodec<PersistentCallList> {
    static std::string Expected() { return "an array of calls"; }
    static bool Read(const DataValue& in, PersistentCallList& out, ReadContext& ctx) {
        return FieldCodec<std::vector<PersistentCall>>::Read(in, out.calls, ctx);
    }
    static void Write(const PersistentCallList& v, DataOut out, WriteContext& ctx) {
        FieldCodec<std::vector<PersistentCall>>::Write(v.calls, out, ctx);
    }
    static void Walk(PersistentCallList& v, FieldWalker& w) {
        FieldCodec<std::vector<PersistentCall>>::Walk(v.calls, w);
    }
};

}  // namespace engine
