// UIScrollDots: showing and highlighting the page dots.
#include "game/ui/ui_scroll_dots.h"

#include "engine/render/render_fields.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/render/particle_system.h"
#include "game/ui/ui_button.h"
#include "game/ui/ui_scroll.h"
#include "game/ui/ui_particle_burst.h"
#include "game/economy/customize_mark.h"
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

#include "engine/core/game_object.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui_tweens.h"

namespace game {

// Shows as many dots as there are pages and moves the highlight between them. unactiveDot
// remembers the highlighted dot, so both setters know which one to dim before they light the new
// one and store its index. SetActiveDot fades, SetActiveDotInstant writes the colours directly,
// and both first kill a running fade on the dots they touch.
HUSHRUN_REGISTER_TYPE(UIScrollDots)

void UIScrollDots::Describe(engine::ClassBuilder<UIScrollDots>& b) {
    b.Field("dots", &UIScrollDots::dots)
        .Field("activeColor", &UIScrollDots::activeColor)
        .Field("unactiveColor", &UIScrollDots::unactiveColor);
}

engine::Image* UIScrollDots::Dot(int i) const {
    // An index without a dot gives null, which callers skip, so a pager may have more pages than
    // dots.
    if (i < 0 || i >= static_cast<int>(dots.size())) return nullptr;
    return dots[static_cast<size_t>(i)].Get();
}

void UIScrollDots::SetupDots(int count) {
    for (int i = 0; i < static_cast<int>(dots.size()); ++i)
        if (engine::Image* d = Dot(i)) d->gameObject()->SetActive(i < count);
}

void UIScrollDots::SetActiveDot(int activeDot) {
    // The old dot is dimmed before the new one is lit: when both are the same dot, the second Kill
    // drops the dimming and the dot ends up active.
    if (engine::Image* old = Dot(unactiveDot)) {
        engine::Tweens::Kill(old);
        engine::UiTweens::Color(old, unactiveColor, FADE_TIME).SetUpdate(true);
    }
    if (engine::Image* now = Dot(activeDot)) {
        engine::Tweens::Kill(now);
        engine::UiTweens::Color(now, activeColor, FADE_TIME).SetUpdate(true);
    }
    unactiveDot = activeDot;
}

void UIScrollDots::SetActiveDotInstant(int activeDot) {
    if (engine::Image* old = Dot(unactiveDot)) {
        // Without this a fade still running would overwrite the colour set below.
        engine::Tweens::Kill(old);
        old->color = unactiveColor;
    }
    if (engine::Image* now = Dot(activeDot)) {
        engine::Tweens::Kill(now);
        now->color = activeColor;
    }
    unactiveDot = activeDot;
}

}  // namespace game
