// CustomizeLebel: the page's rarity label (a caption and a picture).
#pragma once

#include <string>

#include "engine/core/class_description.h"
#include "engine/core/component.h"
#include "engine/ui/image.h"

namespace engine {
class Text;
}

namespace game {

class CustomizeLebel : public engine::Behaviour {
    HUSHRUN_TYPE(CustomizeLebel, engine::Behaviour)

public:
    engine::Ref<engine::Text> labelText;
    engine::Ref<engine::Image> labelImg;

    void SetLabelText(const std::string& text, const engine::SpriteRef& spr);

    static void Describe(engine::ClassBuilder<CustomizeLebel>& b);
};

}  // namespace game
