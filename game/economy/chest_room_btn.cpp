// ChestRoomBtn: closed and opened looks.
#include "game/economy/chest_room_btn.h"

#include "engine/render/render_fields.h"
#include "engine/ui/rect_transform.h"
#include "engine/render/particle_system.h"
#include "game/ui/ui_button.h"
#include "game/ui/ui_scroll.h"
#include "game/ui/ui_scroll_dots.h"
#include "game/ui/ui_particle_burst.h"
#include "game/economy/customize_mark.h"
#include "game/economy/customize_lebel.h"
#include "game/economy/customize_scroll_node.h"
#include "game/economy/customize_btn.h"
#include "game/economy/unlock_random_btn.h"
#include "game/economy/reward_currency_btn.h"
#include "game/economy/ui_currency_node2.h"
#include "game/economy/ui_currency_adder2.h"
#include "game/economy/customize_settings.h"
#include "game/economy/customize_node.h"

#include <string>

#include "engine/core/quaternion.h"
#include "engine/core/transform.h"
#include "engine/tween/tween.h"
#include "engine/ui/text.h"

namespace game {

// Switches one chest between its closed and opened looks by swapping sprites and toggling child
// objects. ResetBtn prepares the closed look, and SetupBtn then shows either a picture with rays
// or a coin amount. SetupBtn relies on ResetBtn having activated the icon's object, because it
// enables only the image on it. The widget references are checked before use, so a chest may lack
// some of these parts.
HUSHRUN_REGISTER_TYPE(ChestRoomBtn)

void ChestRoomBtn::Describe(engine::ClassBuilder<ChestRoomBtn>& b) {
    b.Field("btn", &ChestRoomBtn::btn)
        .Field("bgImg", &ChestRoomBtn::bgImg)
        .Field("iconImg", &ChestRoomBtn::iconImg)
        .Field("currencyNode", &ChestRoomBtn::currencyNode)
        .Field("rays", &ChestRoomBtn::rays)
        .Field("currencyCountText", &ChestRoomBtn::currencyCountText);
}

void ChestRoomBtn::ResetBtn(const engine::SpriteRef& bg) {
    if (engine::Image* img = bgImg.Get()) img->sprite = bg;
    // Running tweens must end before the rotation is reset, or a flip still in progress could turn
    // the chest again.
    engine::Tweens::Kill(transform());
    transform()->SetRotation(engine::Quaternion::identity);
    if (engine::Image* icon = iconImg.Get()) {
        // The icon's object stays active and only its image is switched off, so SetupBtn can show
        // a picture by enabling the image alone.
        icon->gameObject()->SetActive(true);
        icon->SetEnabled(false);
    }
    if (engine::GameObject* c = currencyNode.Get()) c->SetActive(false);
    if (engine::GameObject* r = rays.Get()) r->SetActive(false);
}

void ChestRoomBtn::SetupBtn(const engine::SpriteRef& bg, const engine::SpriteRef& icon, int count) {
    if (engine::Image* img = bgImg.Get()) img->sprite = bg;
    engine::Image* iconImage = iconImg.Get();
    engine::GameObject* coins = currencyNode.Get();
    engine::GameObject* light = rays.Get();
    // An empty icon means a coin reward. The count is used only in that case and is ignored for a
    // picture.
    if (!icon.IsEmpty()) {
        if (iconImage) {
            iconImage->sprite = icon;
            iconImage->SetEnabled(true);
        }
        if (coins) coins->SetActive(false);
        if (light) light->SetActive(true);
    } else {
        if (iconImage) iconImage->SetEnabled(false);
        if (coins) coins->SetActive(true);
        if (engine::Text* t = currencyCountText.Get()) t->text = std::to_string(count);
        if (light) light->SetActive(false);
    }
}

}  // namespace game
