// The JSON Schema of content files, made from the class descriptions of every registered
// component and data asset (hushrun --schema), so an editor can check and complete them.
#pragma once

#include <string>

namespace engine {

// The schema document as indented JSON text. "$defs" holds one entry per registered class
// (the schema of its "fields" object, bases' fields included), plus "component" and "asset"
// (one entry of a components list and one data asset file).
std::string ContentSchema();

}  // namespace engine
