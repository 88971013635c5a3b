// CustomizeBtn: one skin button: its background (equipped, owned or locked), the skin's picture
// and a lock badge shown while the button cannot be pressed.
#pragma once

#include "engine/core/class_description.h"
#include "engine/core/component.h"
#include "engine/ui/image.h"

namespace game {

class UIButton;

class CustomizeBtn : public engine::Behaviour {
    HUSHRUN_TYPE(CustomizeBtn, engine::Behaviour)

public:
    engine::Ref<UIButton> btn;
    engine::Ref<engine::Image> bgImg;
    // The skin's picture (set from the catalogue) and the lock badge.
    engine::Ref<engine::Image> iconImg;
    engine::Ref<engine::Image> lockImg;

    // Background = bgSpr; the button is interactable when active. A locked skin's picture is
    // dimmed under the lock.
    void SetupBtn(const engine::SpriteRef& bgSpr, bool active);
    void SetIcon(const engine::SpriteRef& spr);

    static void Describe(engine::ClassBuilder<CustomizeBtn>& b);
};

}  // namespace game
