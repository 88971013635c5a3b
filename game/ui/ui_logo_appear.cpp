// UILogoAppear's drop and bounce.
#include "game/ui/ui_logo_appear.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/tween/tween.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_tweens.h"

namespace game {

// Drops the rectangle from y 1400 to its authored height in 0.3 s, then lets its tall, narrow
// stretch spring back to normal scale.
void UILogoAppear::Start() {
    rect = GetComponent<engine::RectTransform>();
    engine::RectTransform* rt = rect.Get();
    if (!rt) return;
    // Must be read before the rectangle is moved up, or the drop would end where it starts.
    const float rest = rt->anchoredPosition().y;
    rt->SetAnchoredPosition(engine::Vector2(0, DROP_HEIGHT));
    rt->SetLocalScale(engine::Vector3(0.7f, 1.3f, 1));
    engine::UiTweens::AnchorPosY(rt, rest, DROP_TIME).SetEase(engine::Ease::InSine);
    engine::Tweens::Scale(rt, 1.0f, SETTLE_TIME)
        .SetDelay(DROP_TIME)
        .SetEase(engine::Ease::OutElastic);
}

HUSHRUN_REGISTER_TYPE(UILogoAppear)

}  // namespace game
