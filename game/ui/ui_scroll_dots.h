// UIScrollDots: one dot per page under a pager; the current page's dot takes the active colour.
#pragma once

#include <vector>

#include "engine/core/class_description.h"
#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/ui/image.h"

namespace game {

class UIScrollDots : public engine::Behaviour {
    HUSHRUN_TYPE(UIScrollDots, engine::Behaviour)

public:
    std::vector<engine::Ref<engine::Image>> dots;
    engine::Color activeColor = engine::Color::white;
    engine::Color unactiveColor{1, 1, 1, 0.35f};
    // The dot highlighted now.
    int unactiveDot = 0;

    // Dot i is shown when i < count.
    void SetupDots(int count);
    // Fades the old dot out and the new one in, 0.2 s each.
    void SetActiveDot(int activeDot);
    void SetActiveDotInstant(int activeDot);

    static void Describe(engine::ClassBuilder<UIScrollDots>& b);

private:
    static constexpr float FADE_TIME = 0.2f;
    engine::Image* Dot(int i) const;
};

}  // namespace game
