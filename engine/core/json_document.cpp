// The strict JSON reader shared by every loader: parsing with line and column in errors, and
// documents viewed through DataValue.
#include "engine/core/json_document.h"

#include <nlohmann/json.hpp>

#include "engine/core/file_io.h"
#include "engine/core/internal/content_internal.h"

namespace engine {

using Json = nlohmann::json;

namespace {
// Reads a document without building it, only to learn the byte at which it goes wrong.
struct ErrorFinder : nlohmann::json_sax<Json> {
    size_t byte = 0;
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t position, const std::string&, const Json::exception&) override {
        byte = position;
        return false;
    }
};
size_t ErrorByte(const std::string& text) {
    ErrorFinder finder;
    Json::sax_parse(text, &finder);
    return finder.byte;
}

// Line and column (1-based) of a byte offset.
void LineColumn(const std::string& text, size_t offset, size_t& line, size_t& column) {
    line = 1;
    column = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
}
}  // namespace

namespace content_internal {

bool ParseJsonText(const std::string& text, const std::string& file, nlohmann::json& out,
                   std::vector<ContentError>& errors) {
    size_t byte = 0;
    std::string reason;
    try {
        out = Json::parse(text);
    } catch (const Json::parse_error& e) {
        byte = e.byte;
        std::string what = e.what();
        // nlohmann's text starts with its own "[json.exception.parse_error.101] parse error at
        // line L, column C: "; keep the reason only.
        auto colon = what.find(": ", what.find("parse error"));
        reason = colon == std::string::npos ? what : what.substr(colon + 2);
    } catch (const Json::exception& e) {
        // A number beyond a double ("1e999"): its exception has no position, a SAX pass does.
        byte = ErrorByte(text);
        std::string what = e.what();
        auto bracket = what.find("] ");
        reason = bracket == std::string::npos ? what : what.substr(bracket + 2);
    }
    if (reason.empty()) return true;
    out = nullptr;
    size_t line = 0, column = 0;
    LineColumn(text, byte > 0 ? byte - 1 : 0, line, column);
    errors.push_back({file, "line " + std::to_string(line) + ", column " + std::to_string(column),
                      "malformed JSON: " + reason});
    return false;
}

}  // namespace content_internal

struct JsonDocument::Data {
    Json json;
    std::string file;
    std::string pointer;  // always "": the root
    // Points into this record, which stays put when the document moves.
    DataValue root = DataValue::Root(&json, &file, &pointer);
};

JsonDocument::JsonDocument() : d_(std::make_unique<Data>()) {}
JsonDocument::~JsonDocument() = default;
JsonDocument::JsonDocument(JsonDocument&&) noexcept = default;
JsonDocument& JsonDocument::operator=(JsonDocument&&) noexcept = default;

bool JsonDocument::Parse(const std::string& text, const std::string& file,
                         std::vector<ContentError>& errors) {
    if (!d_) d_ = std::make_unique<Data>();
    d_->file = file;
    return content_internal::ParseJsonText(text, file, d_->json, errors);
}

bool JsonDocument::Load(const std::string& path, std::vector<ContentError>& errors) {
    std::string text, error;
    if (!ReadWholeFile(path, text, error)) {
        if (!d_) d_ = std::make_unique<Data>();
        d_->json = nullptr;
        d_->file = path;
        errors.push_back({path, "", error});
        return false;
    }
    return Parse(text, path, errors);
}

const DataValue& JsonDocument::Root() const {
    static const DataValue none;  // a moved-from document holds nothing
    return d_ ? d_->root : none;
}

}  // namespace engine
