// Data values: the read-only views of content JSON (with file and pointer) and the writable
// values fields are written to.
#include "engine/core/class_description.h"

#include <charconv>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "engine/core/utf8.h"

namespace engine {

using Json = nlohmann::json;

namespace {
// The pointer must be non-null and point to a Json, since the cast checks neither; the readers
// below test json_ first.
const Json& J(const void* p) {
    return *static_cast<const Json*>(p);
}
Json& W(void* p) {
    return *static_cast<Json*>(p);
}
// Getters that return a reference need a string that outlives the call when there is no value.
const std::string& EmptyString() {
    static const std::string e;
    return e;
}
// Works one character at a time, so the "~" written for a slash is not escaped again: "a/b~c"
// becomes "a~1b~0c".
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

// All three pointers are borrowed, so the document and both strings must outlive the view and
// every view derived from it.
DataValue DataValue::Root(const void* json, const std::string* file, const std::string* pointer) {
    DataValue v;
    v.json_ = json;
    v.file_ = file;
    v.prefix_ = pointer;
    return v;
}

// True only for a null written in the document. A missing value has no json_ and fails every one
// of these type tests.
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
    // Goes by how the number is stored: 2 is an integer, 2.0 is not.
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
        // Clamps values that do not fit: 9223372036854775808 reads as 9223372036854775807.
        return u > static_cast<uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<int64_t>(u);
    }
    // A fractional number is cut toward zero, so 2.9 gives 2 and -2.9 gives -2.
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
    // The child points at this view, not at a copy, so this view must stay alive and in place for
    // as long as the child's Pointer() may be called.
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
    // Points at the key stored in the document, not at the argument, so the caller may pass a
    // temporary string.
    v.key_ = &it.key();
    v.file_ = file_;
    return v;
}
void DataValue::ForEachMember(
    FunctionRef<void(const std::string& key, const DataValue& value)> f) const {
    if (!IsObject()) return;
    const Json& j = J(json_);
    for (auto it = j.begin(); it != j.end(); ++it) {
        // This view lasts for one call, so f must not keep it or any view made from it.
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
    // Walks from this view up to the root, then reads the chain backwards. With an empty prefix,
    // member "objects", index 2, member "name" gives "/objects/2/name".
    std::vector<const DataValue*> chain;
    for (const DataValue* v = this; v; v = v->parent_) chain.push_back(v);
    std::string out;
    const DataValue* root = chain.back();
    if (root->prefix_) out = *root->prefix_;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const DataValue* v = *it;
        // The root has no key or index of its own; its part of the path is the prefix already in
        // out.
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
            // The size is in bytes, and a cut at a fixed byte could split a UTF-8 character.
            // Asking for 37 leaves room for the three dots within 40.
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
    // JSON has no literal for infinity or NaN, so these are written as strings. NaN fails both
    // comparisons and so reaches the last case.
    if (!std::isfinite(v)) {
        W(json_) = v > 0 ? "Infinity" : (v < 0 ? "-Infinity" : "NaN");
        return;
    }
    // The shortest text that reads back as this float, so 0.1f is written as 0.1.
    char buf[32];
    // Widening 0.1f straight to double would print 0.10000000149011612. to_chars writes no
    // terminator, and strtod needs one.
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
    // The null is a placeholder to write over. Another Append may move the array's elements, so
    // finish writing one before appending the next.
    j.push_back(nullptr);
    return DataOut(&j.back());
}
DataOut DataOut::Member(const std::string& key) {
    Json& j = W(json_);
    // Any value that is not an object is discarded here, while an existing object keeps its other
    // members.
    if (!j.is_object()) j = Json::object();
    return DataOut(&j[key]);
}
// Append creates the array only with its first element, so a list without elements needs this to
// come out as [].
void detail::MakeEmptyArray(DataOut out) {
    W(out.RawJson()) = Json::array();
}

void detail::MakeEmptyObject(DataOut out) {
    W(out.RawJson()) = Json::object();
}

}  // namespace engine
