// The one strict JSON reader: a parsed document, read through DataValue views that know their
// file and JSON pointer, with the same errors as content files ("file: line L, column C:
// malformed JSON: ...", "file: /pointer: expected ..."). For any JSON our code reads (content,
// data-folder files such as remote configuration).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/class_description.h"
#include "engine/core/content_error.h"

namespace engine {

class JsonDocument {
public:
    JsonDocument();
    ~JsonDocument();
    JsonDocument(JsonDocument&&) noexcept;
    JsonDocument& operator=(JsonDocument&&) noexcept;

    // Parses `text`, named `file` in errors. False, with one error giving the line and column,
    // when the text is not JSON (numbers beyond a double included); the document is then null.
    bool Parse(const std::string& text, const std::string& file, std::vector<ContentError>& errors);
    // Reads and parses a file at `path` (named by it in errors); false when unreadable or
    // malformed.
    bool Load(const std::string& path, std::vector<ContentError>& errors);

    // A view of the whole document, kept by the document (so views of its members made from it
    // stay valid while the document lives and is not parsed again).
    const DataValue& Root() const;

private:
    struct Data;
    std::unique_ptr<Data> d_;
};

}  // namespace engine
