// The shared strict JSON reader: values viewed with their file and pointer, malformed text named
// by line and column, and views that stay valid as long as their document.
#include "engine/core/json_document.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <utility>

namespace {

using engine::ContentError;
using engine::DataValue;
using engine::JsonDocument;

TEST(JsonDocumentTest, ViewsKnowTheirFileAndPointer) {
    JsonDocument doc;
    std::vector<ContentError> errors;
    ASSERT_TRUE(doc.Parse(R"({"waves": [{"count": 3}], "a/b": 1})", "remote.json", errors));
    EXPECT_TRUE(errors.empty());
    // Members taken straight from Root() are safe: the document keeps the root view.
    DataValue waves = doc.Root().Member("waves");
    DataValue first = waves.At(0);
    DataValue count = first.Member("count");
    EXPECT_EQ(count.AsInt(), 3);
    EXPECT_EQ(count.Pointer(), "/waves/0/count");
    EXPECT_EQ(count.File(), "remote.json");
    EXPECT_EQ(doc.Root().Member("a/b").Pointer(), "/a~1b");
    EXPECT_FALSE(doc.Root().Member("missing").IsPresent());

    // Moving the document keeps the views pointing at the same values.
    JsonDocument moved = std::move(doc);
    EXPECT_EQ(count.AsInt(), 3);
    EXPECT_EQ(moved.Root().Member("waves").At(0).Member("count").Pointer(), "/waves/0/count");
}

TEST(JsonDocumentTest, MalformedTextIsNamedByLineAndColumn) {
    struct Case {
        const char* text;
        const char* where;
        const char* reason;  // the start of the message
    };
    const Case cases[] = {
        {"{\n  \"a\": 1,\n}", "line 3, column 1", "malformed JSON: syntax error"},
        {"{\"a\": 1e999}", "line 1, column 11", "malformed JSON: number overflow"},
        {"", "line 1, column 1", "malformed JSON: syntax error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        JsonDocument doc;
        std::vector<ContentError> errors;
        EXPECT_FALSE(doc.Parse(c.text, "f.json", errors));
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].file, "f.json");
        EXPECT_EQ(errors[0].pointer, c.where);
        EXPECT_EQ(errors[0].message.rfind(c.reason, 0), 0u) << errors[0].message;
        EXPECT_TRUE(doc.Root().IsNull());
    }
}

TEST(JsonDocumentTest, AnUnreadableFileIsAnErrorNamingIt) {
    JsonDocument doc;
    std::vector<ContentError> errors;
    EXPECT_FALSE(doc.Load("/nonexistent/remote_config.json", errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].ToString().rfind("/nonexistent/remote_config.json: cannot open", 0), 0u)
        << errors[0].ToString();
    // A folder where the file should be is named as such, not read as broken JSON.
    errors.clear();
    const std::string folder = testing::TempDir() + "/json_document_folder.json";
    std::filesystem::create_directories(folder);
    EXPECT_FALSE(doc.Load(folder, errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].message, "is a directory, not a file");
}

}  // namespace
