// CustomizeMark: a bar of group tabs; the selected tab stands taller.
#pragma once

#include <string>
#include <vector>

#include "engine/core/class_description.h"
#include "engine/core/component.h"
#include "engine/ui/rect_transform.h"

namespace engine {
class Text;
}

namespace game {

class CustomizeMark : public engine::Behaviour {
    HUSHRUN_TYPE(CustomizeMark, engine::Behaviour)

public:
    std::vector<engine::Ref<engine::RectTransform>> marksRT;
    std::vector<engine::Ref<engine::Text>> marksText;

    void SetMarkText(int i, const std::string& text);
    // Tab `index` (260, 140), the others (260, 116); tweened in 0.6 s unless instant. A bar of
    // fewer than two tabs does nothing.
    void SetMarkActive(int index, bool instant);

    static void Describe(engine::ClassBuilder<CustomizeMark>& b);
};

}  // namespace game
