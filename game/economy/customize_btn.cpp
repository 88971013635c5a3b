// CustomizeBtn: its looks by state.
#include "game/economy/customize_btn.h"

#include "engine/render/render_fields.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/render/particle_system.h"
#include "game/ui/ui_scroll.h"
#include "game/ui/ui_scroll_dots.h"
#include "game/ui/ui_particle_burst.h"
#include "game/economy/customize_mark.h"
#include "game/economy/customize_lebel.h"
#include "game/economy/customize_scroll_node.h"
#include "game/economy/unlock_random_btn.h"
#include "game/economy/reward_currency_btn.h"
#include "game/economy/ui_currency_node2.h"
#include "game/economy/ui_currency_adder2.h"
#include "game/economy/chest_room_btn.h"
#include "game/economy/customize_settings.h"
#include "game/economy/customize_node.h"

#include "engine/core/game_object.h"
#include "game/ui/ui_button.h"

namespace game {

// Sets the look of one skin button from a background sprite and a single active flag. SetupBtn
// drives the press state, the lock badge and the picture's tint together, so the three cannot
// disagree after a call. SetIcon changes only the picture and keeps the tint.
HUSHRUN_REGISTER_TYPE(CustomizeBtn)

void CustomizeBtn::Describe(engine::ClassBuilder<CustomizeBtn>& b) {
    b.Field("btn", &CustomizeBtn::btn)
        .Field("bgImg", &CustomizeBtn::bgImg)
        .Field("iconImg", &CustomizeBtn::iconImg)
        .Field("lockImg", &CustomizeBtn::lockImg);
}

void CustomizeBtn::SetupBtn(const engine::SpriteRef& bgSpr, bool active) {
    if (engine::Image* bg = bgImg.Get()) bg->sprite = bgSpr;
    // Both owned and equipped skins pass active as true, so an equipped one still takes presses
    // and only its background differs.
    if (UIButton* b = btn.Get()) b->interactable = active;
    if (engine::Image* lock = lockImg.Get()) lock->gameObject()->SetActive(!active);
    // The tint is written in both cases, so a button that was dimmed returns to full colour once
    // its skin is owned.
    if (engine::Image* icon = iconImg.Get())
        icon->color = active ? engine::Color::white : engine::Color(0.25f, 0.27f, 0.4f, 0.85f);
}

void CustomizeBtn::SetIcon(const engine::SpriteRef& spr) {
    if (engine::Image* icon = iconImg.Get()) icon->sprite = spr;
}

}  // namespace game
