// UILogoAppear: drops its rectangle in from above and settles it with a squash-and-stretch
// bounce when the scene starts.
#pragma once

#include "engine/core/class_description.h"
#include "engine/core/component.h"

namespace engine {
class RectTransform;
}

namespace game {

class UILogoAppear : public engine::Behaviour {
    HUSHRUN_TYPE(UILogoAppear, engine::Behaviour)

public:
    // Run-time: its own rectangle.
    engine::Ref<engine::RectTransform> rect;

    void Start() override;

    static void Describe(engine::ClassBuilder<UILogoAppear>&) {}

private:
    static constexpr float DROP_HEIGHT = 1400;
    static constexpr float DROP_TIME = 0.3f;
    static constexpr float SETTLE_TIME = 1;
};

}  // namespace game
