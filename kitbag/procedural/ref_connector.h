// RefConnector: what a colour scheme may style on one scene object: some of its scene objects
// (renderers, particle systems, trails, images) and some material assets, picked by index.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/class_description.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/render/material.h"

namespace kitbag {

class RefConnector : public engine::Behaviour {
    HUSHRUN_TYPE(RefConnector, engine::Behaviour)

public:
    // Styled objects, by applyToElement of component and material-change elements.
    std::vector<engine::Ref<engine::GameObject>> sceneObjs;
    // Styled material assets, by applyToElement of material-data elements.
    std::vector<std::shared_ptr<engine::Material>> materials;

    static void Describe(engine::ClassBuilder<RefConnector>& b);
};

}  // namespace kitbag
