// CustomizeScrollNode: its buttons and their pops.
#include "game/economy/customize_scroll_node.h"

#include "engine/render/render_fields.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/render/particle_system.h"
#include "game/ui/ui_button.h"
#include "game/ui/ui_scroll.h"
#include "game/ui/ui_scroll_dots.h"
#include "game/ui/ui_particle_burst.h"
#include "game/economy/customize_mark.h"
#include "game/economy/customize_lebel.h"
#include "game/economy/unlock_random_btn.h"
#include "game/economy/reward_currency_btn.h"
#include "game/economy/ui_currency_node2.h"
#include "game/economy/ui_currency_adder2.h"
#include "game/economy/chest_room_btn.h"
#include "game/economy/customize_settings.h"
#include "game/economy/customize_node.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/tween/tween.h"
#include "game/economy/customize_btn.h"

namespace game {

// Passes button presses on to listeners and applies looks and pops to single buttons. The press
// event is static and shared by all pages, so it carries a button index but not the page it came
// from; a listener has to know which page is showing. The other methods reach a button through Btn
// and do nothing, or return a default value, when it yields null.
HUSHRUN_REGISTER_TYPE(CustomizeScrollNode)

void CustomizeScrollNode::Describe(engine::ClassBuilder<CustomizeScrollNode>& b) {
    b.Field("btns", &CustomizeScrollNode::btns);
    b.Method("BtnPressed", &CustomizeScrollNode::BtnPressed);
}

// Null for an index outside the list as well as for an empty slot, so callers need one check.
CustomizeBtn* CustomizeScrollNode::Btn(int i) const {
    if (i < 0 || i >= static_cast<int>(btns.size())) return nullptr;
    return btns[static_cast<size_t>(i)].Get();
}

void CustomizeScrollNode::BtnPressed(int i) {
    CustomizeBtnPressed.Invoke(i);
}

void CustomizeScrollNode::SetupNodeBtn(int i, const engine::SpriteRef& bgSpr, bool active) {
    if (CustomizeBtn* b = Btn(i)) b->SetupBtn(bgSpr, active);
}

void CustomizeScrollNode::ScaleBtn(int i) {
    CustomizeBtn* b = Btn(i);
    if (!b) return;
    engine::Transform* t = b->transform();
    // A pop still running would go on writing the scale and fight the new one, so it is stopped
    // before the jump to 1.2.
    engine::Tweens::Kill(t);
    t->SetLocalScale({1.2f, 1.2f, 1.2f});
    engine::Tweens::Scale(t, 1.0f, 0.2f);
}

engine::Vector3 CustomizeScrollNode::BtnPos(int i) const {
    CustomizeBtn* b = Btn(i);
    return b ? b->transform()->position() : engine::Vector3();
}

}  // namespace game
