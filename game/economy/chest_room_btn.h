// ChestRoomBtn: one chest: its picture, the reward picture or coin amount shown once open, and
// the light rays behind a skin reward.
#pragma once

#include "engine/core/class_description.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/ui/image.h"

namespace engine {
class Text;
}

namespace game {

class UIButton;

class ChestRoomBtn : public engine::Behaviour {
    HUSHRUN_TYPE(ChestRoomBtn, engine::Behaviour)

public:
    engine::Ref<UIButton> btn;
    engine::Ref<engine::Image> bgImg;
    engine::Ref<engine::Image> iconImg;
    engine::Ref<engine::GameObject> currencyNode;
    engine::Ref<engine::GameObject> rays;
    engine::Ref<engine::Text> currencyCountText;

    // Closed: picture bg, upright, nothing shown on it.
    void ResetBtn(const engine::SpriteRef& bg);
    // Open: with an icon, the picture and rays; without, the coin amount.
    void SetupBtn(const engine::SpriteRef& bg, const engine::SpriteRef& icon, int count);

    static void Describe(engine::ClassBuilder<ChestRoomBtn>& b);
};

}  // namespace game
