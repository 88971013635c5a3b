// The JSON Schema of content files, from the class descriptions.
#include "engine/core/content_schema.h"

#include <algorithm>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/class_description.h"
#include "engine/core/component.h"
#include "engine/core/data_asset.h"

namespace engine {

using Json = nlohmann::json;

namespace {
// {"type": "<name>", "fields": {...}}: one component entry or one data asset file.
Json TypedEntry(const TypeInfo& type) {
    // Only "type" is required, so an entry may leave out "fields". The const lets an entry match
    // the branch of its own class and no other, which the oneOf lists depend on.
    return Json{
        {"type", "object"},
        {"properties",
         {{"type", {{"const", type.Name()}}}, {"fields", {{"$ref", "#/$defs/" + type.Name()}}}}},
        {"required", {"type"}}};
}
}  // namespace

std::string ContentSchema() {
    std::vector<const TypeInfo*> types = TypeRegistry::All();
    // Sorting by name keeps the output independent of the order in which types were registered.
    std::sort(types.begin(), types.end(),
              [](const TypeInfo* a, const TypeInfo* b) { return a->Name() < b->Name(); });
    Json defs = Json::object();
    Json components = Json::array(), assets = Json::array();
    for (const TypeInfo* t : types) {
        // Abstract classes get a definition too; the check below only keeps them out of the two
        // lists of entries a file may hold.
        WriteFieldsSchema(*t, DataOut(&defs[t->Name()]));
        defs[t->Name()]["title"] = t->Name();
        if (t->IsAbstract()) continue;
        if (t->IsA(Component::StaticType()))
            components.push_back(TypedEntry(*t));
        else if (t->IsA(DataAsset::StaticType()))
            assets.push_back(TypedEntry(*t));
    }
    // These two keys share "$defs" with the class names, so a registered class called "component"
    // or "asset" would have its definition replaced here.
    defs["component"] = Json{{"oneOf", std::move(components)}};
    defs["asset"] = Json{{"oneOf", std::move(assets)}};
    Json object = {
        {"type", "object"},
        {"properties",
         {{"components", {{"type", "array"}, {"items", {{"$ref", "#/$defs/component"}}}}}}}};
    Json scene = {{"type", "object"},
                  {"properties", {{"objects", {{"type", "array"}, {"items", object}}}}},
                  {"required", {"objects"}}};
    // The anyOf list becomes a JSON array because its first element, scene, is an object and not a
    // string key.
    Json doc = {
        {"$schema", "https://json-schema.org/draft/2020-12/schema"},
        {"title", "Hushrun content"},
        {"description", "A scene or prefab file (objects with components) or a data asset file"},
        {"anyOf", {scene, {{"$ref", "#/$defs/asset"}}}},
        {"$defs", std::move(defs)}};
    return doc.dump(2);
}

}  // namespace engine
