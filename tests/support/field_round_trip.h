// Test support for class descriptions: read a field from JSON into a fresh component on a
// detached object (or a fresh data asset), check where it landed, write it back and read the
// written form again.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/class_description.h"
#include "engine/core/data_asset.h"
#include "engine/core/game_object.h"

namespace content_support {

// Reads a JSON object of fields into obj as if from `file`; the errors as "file: pointer:
// message" lines.
inline std::vector<std::string> ReadFieldsFrom(engine::Object& obj, const std::string& text,
                                               const std::string& file = "test.json") {
    static const std::string pointer = "/fields";
    nlohmann::json j = nlohmann::json::parse(text);
    std::vector<engine::ContentError> errors;
    engine::ReadContext ctx(errors);
    engine::ReadFields(obj, engine::DataValue::Root(&j, &file, &pointer), ctx);
    std::vector<std::string> out;
    for (auto& e : errors) out.push_back(e.ToString());
    return out;
}

inline nlohmann::json WrittenFields(const engine::Object& obj) {
    nlohmann::json j;
    engine::WriteContext ctx;
    engine::WriteFields(obj, engine::DataOut(&j), ctx);
    return j;
}

// One field: the file's value, what it is written back as, and a check on the C++ member.
template <class T>
struct FieldCase {
    const char* field;
    const char* input;
    const char* canonical;
    bool (*holds)(const T&);
};

// A fresh T on a detached object (no wake, no world).
template <class T>
T* Fresh(const engine::TypeInfo& transformType = engine::Transform::StaticType()) {
    engine::GameObject* go = engine::GameObject::Create("holder", engine::Scene(), transformType);
    if constexpr (std::is_base_of_v<engine::Transform, T>)
        return static_cast<T*>(go->transform());
    else
        return go->template AddComponent<T>();
}

// A fresh T that goes away with its handle: a component on a detached object, or a data asset.
template <class T>
std::shared_ptr<T> FreshHeld(const engine::TypeInfo& transformType) {
    if constexpr (std::is_base_of_v<engine::DataAsset, T>)
        return std::make_shared<T>();
    else
        return std::shared_ptr<T>(Fresh<T>(transformType),
                                  [](T* c) { engine::DestroyImmediate(c->gameObject()); });
}

template <class T>
void CheckFieldCases(const std::vector<FieldCase<T>>& cases,
                     const engine::TypeInfo& transformType = engine::Transform::StaticType()) {
    for (const FieldCase<T>& c : cases) {
        SCOPED_TRACE(T::StaticType().Name() + "." + c.field + " = " + c.input);
        std::shared_ptr<T> first = FreshHeld<T>(transformType);
        std::string fields = std::string("{\"") + c.field + "\": " + c.input + "}";
        ASSERT_EQ(ReadFieldsFrom(*first, fields), std::vector<std::string>{});
        EXPECT_TRUE(c.holds(*first));
        nlohmann::json written = WrittenFields(*first)[c.field];
        EXPECT_EQ(written, nlohmann::json::parse(c.canonical));
        // The written form reads back to the same value.
        std::shared_ptr<T> second = FreshHeld<T>(transformType);
        ASSERT_EQ(
            ReadFieldsFrom(*second, "{\"" + std::string(c.field) + "\": " + written.dump() + "}"),
            std::vector<std::string>{});
        EXPECT_TRUE(c.holds(*second));
    }
}

// The errors of reading {field: input} into a fresh T.
template <class T>
std::vector<std::string> FieldErrors(const char* field, const char* input) {
    T* c = Fresh<T>();
    auto errors = ReadFieldsFrom(*c, std::string("{\"") + field + "\": " + input + "}");
    engine::DestroyImmediate(c->gameObject());
    return errors;
}

}  // namespace content_support
