// CustomizeLebel: caption and picture, with a small pop when the page changes.
#include "game/economy/customize_lebel.h"

#include "engine/render/render_fields.h"
#include "engine/ui/rect_transform.h"
#include "engine/render/particle_system.h"
#include "game/ui/ui_button.h"
#include "game/ui/ui_scroll.h"
#include "game/ui/ui_scroll_dots.h"
#include "game/ui/ui_particle_burst.h"
#include "game/economy/customize_mark.h"
#include "game/economy/customize_scroll_node.h"
#include "game/economy/customize_btn.h"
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
#include "engine/ui/text.h"

namespace game {

// Writes a caption and picture to the label and plays a short elastic pop when the caption differs
// from the one shown. A new picture under the same caption changes without a pop.
HUSHRUN_REGISTER_TYPE(CustomizeLebel)

void CustomizeLebel::Describe(engine::ClassBuilder<CustomizeLebel>& b) {
    b.Field("labelText", &CustomizeLebel::labelText).Field("labelImg", &CustomizeLebel::labelImg);
}

void CustomizeLebel::SetLabelText(const std::string& text, const engine::SpriteRef& spr) {
    engine::Text* t = labelText.Get();
    // The comparison must come before the text is overwritten, or no change would ever be seen.
    // Without a text component there is no pop.
    bool changed = t && t->text != text;
    if (t) t->text = text;
    if (engine::Image* img = labelImg.Get()) img->sprite = spr;
    if (changed) {
        engine::Transform* tr = transform();
        // An earlier pop is ended first, so that quick page changes do not leave two tweens
        // driving the same scale. Each pop restarts from 0.8 and settles at 1.
        engine::Tweens::Kill(tr);
        tr->SetLocalScale({0.8f, 0.8f, 1});
        engine::Tweens::Scale(tr, 1.0f, 0.5f)
            .SetEase(engine::Ease::OutElastic, 1, 0.3f)
            .SetUpdate(true);
    }
}

}  // namespace game
