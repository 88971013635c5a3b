// CustomizeMark: tab captions and sizes.
#include "game/economy/customize_mark.h"

#include "engine/render/render_fields.h"
#include "engine/ui/rect_transform.h"
#include "engine/render/particle_system.h"
#include "game/ui/ui_button.h"
#include "game/ui/ui_scroll.h"
#include "game/ui/ui_scroll_dots.h"
#include "game/ui/ui_particle_burst.h"
#include "game/economy/customize_lebel.h"
#include "game/economy/customize_scroll_node.h"
#include "game/economy/customize_btn.h"
#include "game/economy/unlock_random_btn.h"
#include "game/economy/reward_currency_btn.h"
#include "game/economy/ui_currency_node2.h"
#include "game/economy/ui_currency_adder2.h"
#include "game/economy/chest_room_btn.h"
#include "game/economy/customize_settings.h"
#include "game/economy/customize_node.h"

#include "engine/tween/tween.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tweens.h"

namespace game {

// Keeps a row of tabs in step with the selected group by writing captions and resizing the tabs.
// Selection is shown by height alone: SetMarkActive gives one tab the taller size and the rest the
// lower one, either at once or with an elastic tween.
HUSHRUN_REGISTER_TYPE(CustomizeMark)

void CustomizeMark::Describe(engine::ClassBuilder<CustomizeMark>& b) {
    b.Field("marksRT", &CustomizeMark::marksRT).Field("marksText", &CustomizeMark::marksText);
}

void CustomizeMark::SetMarkText(int i, const std::string& text) {
    // An index with no caption slot is ignored, so callers may pass more groups than the bar has
    // texts.
    if (i < 0 || i >= static_cast<int>(marksText.size())) return;
    if (engine::Text* t = marksText[static_cast<size_t>(i)].Get()) t->text = text;
}

void CustomizeMark::SetMarkActive(int index, bool instant) {
    if (marksRT.size() < 2) return;
    for (int i = 0; i < static_cast<int>(marksRT.size()); ++i) {
        engine::RectTransform* rt = marksRT[static_cast<size_t>(i)].Get();
        if (!rt) continue;
        // An index outside the row matches no tab, which leaves them all at the lower height.
        engine::Vector2 size = i == index ? engine::Vector2(260, 140) : engine::Vector2(260, 116);
        // The old tween is ended in the instant case too, otherwise it would go on changing the
        // size just set.
        engine::Tweens::Kill(rt);
        if (instant)
            rt->SetSizeDelta(size);
        else
            engine::UiTweens::Size(rt, size, 0.6f)
                .SetEase(engine::Ease::OutElastic, 0.5f)
                .SetUpdate(true);
    }
}

}  // namespace game
