// Class descriptions: each component, data asset and plain record lists its serialised fields and
// the methods data may call in ONE function, and that list drives loading, writing, Instantiate,
// asset clones and field walks.
//
//   class Mover : public engine::Behaviour {
//       HUSHRUN_TYPE(Mover, engine::Behaviour)
//   public:
//       enum class Mode { Walk, Run };
//       float speed = 1;
//       Mode mode = Mode::Walk;
//       engine::Ref<engine::Transform> target;
//       void Stop();
//       static void Describe(engine::ClassBuilder<Mover>& b) {
//           b.Enum<Mode>({{"Walk", Mode::Walk}, {"Run", Mode::Run}});
//           b.Field("speed", &Mover::speed).Field("mode", &Mover::mode);
//           b.Field("target", &Mover::target);
//           b.Method("Stop", &Mover::Stop);
//       }
//   };
//   HUSHRUN_REGISTER_TYPE(Mover)   // in mover.cpp: registers the type and builds the description
//
// A class describes only its own fields; its bases' descriptions are walked too (base first).
// Properties (getter + setter) serve values kept behind accessors (Transform's local pose).
// Field kinds are chosen by C++ type through FieldCodec<V> (field_codecs.h); a layer above the
// engine adds its own kinds by specialising FieldCodec for its types.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/content_error.h"
#include "engine/core/object.h"
#include "engine/core/type_info.h"

namespace engine {

class GameObject;
template <class V>
struct FieldCodec;

// A non-owning reference to a callable; never allocates. The callable must outlive the call.
template <class Sig>
class FunctionRef;
template <class R, class... A>
class FunctionRef<R(A...)> {
public:
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, FunctionRef>>>
    FunctionRef(F&& f)  // NOLINT: made from lambdas at call sites
        : object_(const_cast<void*>(static_cast<const void*>(std::addressof(f)))),
          call_([](void* o, A... a) -> R {
              return (*static_cast<std::remove_reference_t<F>*>(o))(std::forward<A>(a)...);
          }) {}
    R operator()(A... a) const { return call_(object_, std::forward<A>(a)...); }

private:
    void* object_;
    R (*call_)(void*, A...);
};

// A read-only view of one value in a content file, knowing its file and JSON pointer (so every
// error can name where it is). Children point at their parent view: keep parents alive while
// their children are in use.
class DataValue {
public:
    DataValue() = default;
    // A view of a whole document (or of a part of one, with the pointer that leads to it).
    // `json` is an nlohmann::json; the strings must outlive the view.
    static DataValue Root(const void* json, const std::string* file, const std::string* pointer);

    // False for a missing member.
    bool IsPresent() const { return json_ != nullptr; }
    bool IsNull() const;
    bool IsBool() const;
    bool IsNumber() const;
    // A number written without fraction or exponent.
    bool IsInteger() const;
    bool IsString() const;
    bool IsArray() const;
    bool IsObject() const;

    bool AsBool() const;
    double AsDouble() const;
    int64_t AsInt() const;
    const std::string& AsString() const;

    // Elements of an array or members of an object.
    size_t Size() const;
    DataValue At(size_t index) const;
    // A missing member gives a view that is not present.
    DataValue Member(const std::string& key) const;
    void ForEachMember(FunctionRef<void(const std::string& key, const DataValue& value)> f) const;

    const std::string& File() const;
    // The JSON pointer of this value in its file, e.g. "/objects/3/components/0/fields/speed".
    std::string Pointer() const;
    // What the value is, for messages: "the string \"abc\"", "the number 3", "an array of 2" ...
    std::string Describe() const;
    // The nlohmann::json behind the view (engine internals).
    const void* RawJson() const { return json_; }

private:
    const void* json_ = nullptr;
    const DataValue* parent_ = nullptr;
    const std::string* key_ = nullptr;  // member name, or null for an array element
    size_t index_ = 0;
    const std::string* file_ = nullptr;
    const std::string* prefix_ = nullptr;  // pointer of a root view inside its file
};

// A writable JSON value (an nlohmann::json behind it), for writing fields back out.
class DataOut {
public:
    explicit DataOut(void* json) : json_(json) {}
    void SetNull();
    void SetBool(bool v);
    void SetInt(int64_t v);
    // Floats are written in their shortest exact form (0.1f as 0.1).
    void SetFloat(float v);
    void SetDouble(double v);
    void SetString(std::string_view v);
    // Appends an element (turning the value into an array first).
    DataOut Append();
    // The member (turning the value into an object first).
    DataOut Member(const std::string& key);
    void* RawJson() const { return json_; }

private:
    void* json_;
};

// State of one read: where errors go and how references are found. Loaders derive from it to
// resolve "#id" references of their file.
class ReadContext {
public:
    explicit ReadContext(std::vector<ContentError>& errors) : errors_(errors) {}
    virtual ~ReadContext() = default;

    void Error(const DataValue& at, std::string message);
    // "expected <expected>, got <what it is>".
    void ExpectError(const DataValue& at, const std::string& expected);
    size_t ErrorCount() const { return errors_.size(); }
    std::vector<ContentError>& Errors() { return errors_; }

    template <class V>
    bool Read(const DataValue& in, V& out) {
        return FieldCodec<V>::Read(in, out, *this);
    }

    // Resolves a reference string to an object that is a `expected`: an asset path
    // ("assets/x.json"), a prefab path ("prefabs/x.json", its root object or a component on it)
    // or, in scene and prefab files, "#id" / "#id/Type". `actual` gets the type found (set even
    // when a check-only read gives no object). False, with an error, when nothing fits.
    bool ResolveReference(const DataValue& in, const TypeInfo& expected, Object*& out,
                          const TypeInfo*& actual);

protected:
    // "#..." references; the default refuses them (assets cannot point into scenes).
    virtual bool ResolveLocal(const DataValue& in, const std::string& ref, const TypeInfo& expected,
                              Object*& out, const TypeInfo*& actual);

private:
    std::vector<ContentError>& errors_;
};

// How references are named when writing: assets by content path, prefab templates by prefab
// path; writers of scenes name their own objects ("#id").
class WriteContext {
public:
    virtual ~WriteContext() = default;
    // "" writes null.
    virtual std::string ReferenceName(const Object* target);
};

struct FieldInfo;

// Type-erased operations on one kind of value, for slots handed out by field walks.
struct SlotOps {
    const std::type_info* type = nullptr;
    // Set for Ref<T> values: T's type record, and reading / replacing the target.
    const TypeInfo* (*referenceType)() = nullptr;
    Object* (*getReference)(const void* value) = nullptr;
    void (*setReference)(void* value, Object* target) = nullptr;
};

// One value met by a field walk: a described field, an array element, a member of a record or
// a part a field kind exposes (a variable reference's variable).
class FieldSlot {
public:
    FieldSlot(const FieldInfo* field, Object* owner, void* value, const SlotOps& ops, int index)
        : field_(field), owner_(owner), value_(value), ops_(&ops), index_(index) {}

    // The described field this value belongs to (its name is the field's).
    const FieldInfo& Field() const { return *field_; }
    // The component or asset walked.
    Object* Owner() const { return owner_; }
    // Position inside an array; -1 for values not in one.
    int Index() const { return index_; }
    const std::type_info& Type() const { return *ops_->type; }
    template <class V>
    bool Is() const {
        return *ops_->type == typeid(V);
    }
    // The value when it is a V, else null. Mark changes made through it with MarkChanged.
    template <class V>
    V* As() {
        return Is<V>() ? static_cast<V*>(value_) : nullptr;
    }
    void MarkChanged() { changed_ = true; }
    bool Changed() const { return changed_; }

    bool IsReference() const { return ops_->referenceType != nullptr; }
    const TypeInfo* ReferenceType() const {
        return ops_->referenceType ? ops_->referenceType() : nullptr;
    }
    Object* ReferenceTarget() const {
        return ops_->getReference ? ops_->getReference(value_) : nullptr;
    }
    // Points the reference elsewhere; false (unchanged) when the target is not of its type.
    bool SetReferenceTarget(Object* target);

private:
    const FieldInfo* field_;
    Object* owner_;
    void* value_;
    const SlotOps* ops_;
    int index_;
    bool changed_ = false;
};

using FieldVisitor = FunctionRef<void(FieldSlot&)>;

// Walks values: hands each to the visitor, then walks its parts (elements, record members).
class FieldWalker {
public:
    FieldWalker(const FieldInfo* field, Object* owner, FieldVisitor visitor)
        : field_(field), owner_(owner), visitor_(visitor) {}
    // True when the visitor changed anything (properties are then written back).
    bool changed = false;

    template <class V>
    void Value(V& v, int index = -1);
    // Walks each field of a record held at `owner`.
    void Record(const ClassDescription& d, void* owner);

private:
    const FieldInfo* field_;
    Object* owner_;
    FieldVisitor visitor_;
};

// Operations on one described field of an owner (a T* for a T's description, as void*).
class FieldAccess {
public:
    virtual ~FieldAccess() = default;
    virtual bool Read(void* owner, const DataValue& in, ReadContext& ctx) const = 0;
    virtual void Write(const void* owner, DataOut out, WriteContext& ctx) const = 0;
    virtual void Copy(const void* from, void* to) const = 0;
    // True when the visitor changed something.
    virtual bool Walk(void* owner, Object* ownerObject, const FieldInfo& field,
                      FieldVisitor visitor) const = 0;
};

struct FieldInfo {
    std::string name;
    // What the file must hold, for messages ("a number", "Euler angles [x, y, z]" ...).
    std::string (*expected)() = nullptr;
    const std::type_info* type = nullptr;
    std::unique_ptr<FieldAccess> access;
    // Writes the JSON Schema of the values the field takes (hushrun --schema).
    void (*schema)(DataOut out) = nullptr;
};

// The described fields of one class or record, in declaration order.
class ClassDescription {
public:
    using FromObject = void* (*)(Object*);
    ClassDescription(std::string name, FromObject fromObject)
        : name_(std::move(name)), fromObject_(fromObject) {}

    const std::string& Name() const { return name_; }
    const std::vector<FieldInfo>& Fields() const { return fields_; }
    const FieldInfo* FindField(std::string_view name) const;
    // The owner pointer this description's fields work on, from an object of the class.
    void* Owner(Object* o) const { return fromObject_ ? fromObject_(o) : o; }
    const void* Owner(const Object* o) const { return Owner(const_cast<Object*>(o)); }

    void AddField(FieldInfo f) { fields_.push_back(std::move(f)); }

    // Reads a JSON object of fields into `owner` (strict: unknown names are errors, with the
    // nearest known name suggested). Fields not in the file keep their values.
    bool ReadRecord(void* owner, const DataValue& in, ReadContext& ctx) const;
    void WriteRecord(const void* owner, DataOut out, WriteContext& ctx) const;
    // The JSON Schema of a record of these fields: an object with exactly these members.
    void WriteSchema(DataOut out) const;

private:
    std::string name_;
    FromObject fromObject_;
    std::vector<FieldInfo> fields_;
};

// Names of an enum's values (declared with ClassBuilder::Enum / Flags or DeclareEnum).
struct EnumEntry {
    std::string name;
    int64_t value;
};
const std::vector<EnumEntry>* FindEnumNames(const std::type_info& type);
// True for an enum declared as a set of flags (files may list several names, or give any
// number made of its declared bits).
bool IsFlagEnum(const std::type_info& type);
void DeclareEnumNames(const std::type_info& type, std::vector<EnumEntry> names, bool flags = false);
template <class E>
void DeclareEnum(std::initializer_list<std::pair<const char*, E>> names, bool flags = false) {
    std::vector<EnumEntry> v;
    for (auto& [n, e] : names) v.push_back({n, static_cast<int64_t>(e)});
    DeclareEnumNames(typeid(E), std::move(v), flags);
}

// The nearest of `candidates` to `name` (edit distance, case ignored), or "" when none is close.
std::string NearestName(std::string_view name, const std::vector<std::string>& candidates);
// " (did you mean 'x'?)" with the nearest candidate, or "" when none is close: the tail of every
// message about an unknown name.
std::string DidYouMean(std::string_view name, const std::vector<std::string>& candidates);

// ---- Whole objects: the class's fields and its bases', base first ----

// Calls f for every described field of `type` and its bases, base first.
void ForEachField(const TypeInfo& type,
                  FunctionRef<void(const ClassDescription&, const FieldInfo&)> f);
// The field named `name` of the type or a base; null when none. `owner` gets its description.
const FieldInfo* FindField(const TypeInfo& type, std::string_view name,
                           const ClassDescription** owner = nullptr);
// Every described field name of the type and its bases.
std::vector<std::string> FieldNames(const TypeInfo& type);
// Reads a JSON object of fields into `obj` (strict, like ClassDescription::ReadRecord).
bool ReadFields(Object& obj, const DataValue& fields, ReadContext& ctx);
// Writes every described field of `obj` as members of `out`.
void WriteFields(const Object& obj, DataOut out, WriteContext& ctx);
// Copies every described field value from `from` to `to`, which must be of the same class.
void CopyFields(const Object& from, Object& to);
// Visits every described field of the object (and inside them, array elements, record members
// and parts of field kinds); the visitor may read and replace values.
void WalkFields(Object& obj, FieldVisitor visitor);
// The same over every component of the object (not its children), in component order.
void WalkFields(GameObject& go, FieldVisitor visitor);
// The object's described fields as JSON text (debug dumps).
std::string DumpFields(const Object& obj);
// The JSON Schema of the "fields" object of `type` (its fields and its bases').
void WriteFieldsSchema(const TypeInfo& type, DataOut out);

namespace detail {

template <class V>
const SlotOps& SlotOpsOf();

template <class V>
std::string ExpectedOf() {
    return FieldCodec<V>::Expected();
}

// {"description": expected}: the schema of a kind that says no more about itself.
void DescriptionSchema(const std::string& expected, DataOut out);

template <class V>
void SchemaOf(DataOut out) {
    if constexpr (requires { FieldCodec<V>::Schema(out); })
        FieldCodec<V>::Schema(out);
    else
        DescriptionSchema(FieldCodec<V>::Expected(), out);
}

template <class V>
void WalkParts(V& v, FieldWalker& w) {
    if constexpr (requires { FieldCodec<V>::Walk(v, w); }) FieldCodec<V>::Walk(v, w);
}

template <class T, class V>
class MemberField final : public FieldAccess {
public:
    explicit MemberField(V T::*m) : member_(m) {}
    bool Read(void* owner, const DataValue& in, ReadContext& ctx) const override {
        return FieldCodec<V>::Read(in, static_cast<T*>(owner)->*member_, ctx);
    }
    void Write(const void* owner, DataOut out, WriteContext& ctx) const override {
        FieldCodec<V>::Write(static_cast<const T*>(owner)->*member_, out, ctx);
    }
    void Copy(const void* from, void* to) const override {
        static_cast<T*>(to)->*member_ = static_cast<const T*>(from)->*member_;
    }
    bool Walk(void* owner, Object* ownerObject, const FieldInfo& field,
              FieldVisitor visitor) const override {
        FieldWalker w(&field, ownerObject, visitor);
        w.Value(static_cast<T*>(owner)->*member_);
        return w.changed;
    }

private:
    V T::*member_;
};

template <class T, class V, class G, class S>
class PropertyField final : public FieldAccess {
public:
    PropertyField(G g, S s) : get_(g), set_(s) {}
    bool Read(void* owner, const DataValue& in, ReadContext& ctx) const override {
        T& o = *static_cast<T*>(owner);
        V v = std::invoke(get_, o);
        if (!FieldCodec<V>::Read(in, v, ctx)) return false;
        std::invoke(set_, o, v);
        return true;
    }
    void Write(const void* owner, DataOut out, WriteContext& ctx) const override {
        FieldCodec<V>::Write(std::invoke(get_, *static_cast<const T*>(owner)), out, ctx);
    }
    void Copy(const void* from, void* to) const override {
        std::invoke(set_, *static_cast<T*>(to), std::invoke(get_, *static_cast<const T*>(from)));
    }
    bool Walk(void* owner, Object* ownerObject, const FieldInfo& field,
              FieldVisitor visitor) const override {
        T& o = *static_cast<T*>(owner);
        V v = std::invoke(get_, o);
        FieldWalker w(&field, ownerObject, visitor);
        w.Value(v);
        if (w.changed) std::invoke(set_, o, v);
        return w.changed;
    }

private:
    G get_;
    S set_;
};

template <class T>
void* FromObject(Object* o) {
    return static_cast<void*>(static_cast<T*>(o));
}

}  // namespace detail

// Handed to T::Describe to list T's own fields and methods.
template <class T>
class ClassBuilder {
public:
    explicit ClassBuilder(ClassDescription& d) : d_(d) {}

    // A data member (of T or a base of T) read and written directly.
    template <class V, class C>
    ClassBuilder& Field(const char* name, V C::*member) {
        static_assert(std::is_base_of_v<C, T> || std::is_same_v<C, T>);
        V T::*m = member;
        d_.AddField({name, &detail::ExpectedOf<V>, &typeid(V),
                     std::make_unique<detail::MemberField<T, V>>(m), &detail::SchemaOf<V>});
        return *this;
    }
    // A value behind a getter and a setter (member functions or callables taking T&).
    template <class G, class S>
    ClassBuilder& Property(const char* name, G getter, S setter) {
        using V = std::remove_cvref_t<std::invoke_result_t<G, const T&>>;
        d_.AddField({name, &detail::ExpectedOf<V>, &typeid(V),
                     std::make_unique<detail::PropertyField<T, V, G, S>>(getter, setter),
                     &detail::SchemaOf<V>});
        return *this;
    }
    // A method data may call (persistent calls: buttons, animation events).
    template <class M>
    ClassBuilder& Method(const char* name, M method) {
        static_assert(std::is_base_of_v<Object, T>, "records have no callable methods");
        AddMethod<T>(name, method);
        return *this;
    }
    // Names of an enum's values, so files may name them (a declared value's number is also
    // accepted; any other number is an error).
    template <class E>
    ClassBuilder& Enum(std::initializer_list<std::pair<const char*, E>> names) {
        DeclareEnum<E>(names);
        return *this;
    }
    // Names of the bits of a flag-set enum: files give one name, a list of names or the number.
    template <class E>
    ClassBuilder& Flags(std::initializer_list<std::pair<const char*, E>> names) {
        DeclareEnum<E>(names, true);
        return *this;
    }

private:
    ClassDescription& d_;
};

// The description of a plain record (a struct with its own static Describe), built on first use.
template <class R>
const ClassDescription& RecordDescription() {
    static const ClassDescription* d = [] {
        auto* desc = new ClassDescription(typeid(R).name(), nullptr);
        ClassBuilder<R> b(*desc);
        R::Describe(b);
        return desc;
    }();
    return *d;
}

namespace detail {
template <class T>
void DescribeClass() {
    const TypeInfo& type = T::StaticType();
    if (type.description) return;
    auto* d = new ClassDescription(type.Name(), &FromObject<T>);
    ClassBuilder<T> b(*d);
    T::Describe(b);
    type.description = d;
}
}  // namespace detail

inline void FieldWalker::Record(const ClassDescription& d, void* owner) {
    for (const FieldInfo& f : d.Fields())
        if (f.access->Walk(owner, owner_, f, visitor_)) changed = true;
}

template <class V>
void FieldWalker::Value(V& v, int index) {
    FieldSlot slot(field_, owner_, &v, detail::SlotOpsOf<V>(), index);
    visitor_(slot);
    if (slot.Changed()) changed = true;
    detail::WalkParts(v, *this);
}

}  // namespace engine

#include "engine/core/field_codecs.h"
