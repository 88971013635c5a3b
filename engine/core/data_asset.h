// Data assets: objects that live outside scenes, loaded once per run from content/assets and
// shared by every scene. Their name (the file stem) keys anything they persist.
#pragma once

#include <string>

#include "engine/core/component.h"  // HookMaskOf, which the type macro uses
#include "engine/core/object.h"
#include "engine/core/type_info.h"

namespace engine {

class DataAsset : public Object {
    HUSHRUN_TYPE(DataAsset, Object)

public:
    // Content path it was loaded from ("" for assets made in code or clones).
    std::string assetPath;

    // Called once after its fields are loaded (or after it is cloned), like a component's Awake.
    virtual void OnLoaded() {}
};

}  // namespace engine
