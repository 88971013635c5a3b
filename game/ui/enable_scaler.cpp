// EnableScaler: the pop on enable.
#include "game/ui/enable_scaler.h"

#include "engine/core/transform.h"

namespace game {

HUSHRUN_REGISTER_TYPE(EnableScaler)

void EnableScaler::OnEnable() {
    engine::Transform* t = transform();
    // A newer pop replaces one still running, so the panel always ends at full size.
    pop_.Kill();
    t->SetLocalScale(engine::Vector3(0.9f, 0.9f, 0.9f));
    pop_ = engine::Tweens::Scale(t, 1.0f, 0.5f).SetEase(engine::Ease::OutBack).SetUpdate(true);
}

}  // namespace game
