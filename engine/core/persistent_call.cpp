// Persistent calls: invoking a named method with its stored argument, and reading one from data.
#include "engine/core/persistent_call.h"

#include "engine/core/class_description.h"
#include "engine/core/log.h"

namespace engine {

// Runs a stored method binding by name and converts it to and from content data. Reading collects
// every member into a local call and then checks the method against the target's type, so most bad
// names and argument kinds are reported at load instead of at the first click. Invoking looks up
// target and method again each time, because the target may have been destroyed since, and answers
// false with a warning instead of failing hard. Writing mirrors the reader's member names, so the
// two must change together.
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
// The words complete the mismatch message in Read, "takes X argument, not Y argument", which is
// why a call without an argument answers "no".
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
    // Only the kind is set, so the verdict rests on the pair of kinds; the converted probe is
    // thrown away.
    MethodArgument probe;
    probe.kind = given;
    return ConvertArgument(probe, wanted);
}
}  // namespace

// Errors add up in ok so that one pass can report several mistakes. The result is built in a local
// call, and out stays untouched unless everything passes.
bool FieldCodec<PersistentCall>::Read(const DataValue& in, PersistentCall& out, ReadContext& ctx) {
    if (!in.IsObject()) {
        ctx.ExpectError(in, Expected());
        return false;
    }
    using K = MethodArgument::Kind;
    PersistentCall call;
    bool ok = true;
    const TypeInfo* targetType = nullptr;
    // Counted separately because argument.kind remembers just the last argument member visited.
    int arguments = 0;
    in.ForEachMember([&](const std::string& key, const DataValue& v) {
        if (key == "target") {
            if (!v.IsString()) {
                ctx.ExpectError(v, "a reference to the target");
                ok = false;
                return;
            }
            Object* o = nullptr;
            // Also fills targetType, which the method check below uses; while it is null that
            // check is skipped.
            if (ctx.ResolveReference(v, Object::StaticType(), o, targetType))
                call.target = Ref<Object>(o);
            else
                ok = false;
        } else if (key == "method") {
            // The read stands left of && so that it still runs, and reports its own errors, after
            // an earlier member has failed.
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
            // An unknown key is an error, not ignored: a misspelled "flot" would otherwise load as
            // a call without its argument.
            ctx.Error(v, "unknown member '" + key + "' of a call" +
                             DidYouMean(key, {"target", "method", "int", "float", "string", "bool",
                                              "object"}));
            ok = false;
        }
    });
    // With both "int" and "bool" present the count is 2, and the kind would depend on which was
    // visited last.
    if (arguments > 1) {
        ctx.Error(in, "a call takes at most one argument");
        ok = false;
    }
    // Tests presence in the data, not the values in call, so a member that is there but failed to
    // read isn't also reported as absent.
    if (!in.Member("target").IsPresent() || !in.Member("method").IsPresent()) {
        ctx.Error(in, "a call needs a \"target\" and a \"method\"");
        return false;
    }
    // Needs a clean read: after a failure the method name or argument kind in call may be a
    // leftover default.
    if (ok && targetType) {
        const MethodInfo* m = targetType->FindMethod(call.method);
        DataValue mv = in.Member("method");
        if (!m) {
            std::vector<std::string> known;
            // Climbs the base types too, so the suggestion can name an inherited method.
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
    // The single place that writes out, reached with ok still true only when no check failed.
    if (ok) out = std::move(call);
    return ok;
}

// Writes at most one argument member, chosen by kind, which keeps the result within the limit Read
// enforces.
void FieldCodec<PersistentCall>::Write(const PersistentCall& v, DataOut out, WriteContext& ctx) {
    detail::MakeEmptyObject(out);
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
        // No argument member is written; Read then leaves the kind at its default.
        default:
            break;
    }
}

}  // namespace engine
