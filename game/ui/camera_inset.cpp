// CameraInset: easing the main camera's rect.
#include "game/ui/camera_inset.h"

#include "engine/render/camera.h"

namespace game {

// Enabling eases the main camera's rect from wherever it stands to viewRect; disabling eases it
// back to the rect kept from the first enable. Both go through TweenTo, which kills this
// component's running tween first, so its two eases don't fight over the rect.
HUSHRUN_REGISTER_TYPE(CameraInset)

void CameraInset::Describe(engine::ClassBuilder<CameraInset>& b) {
    b.Field("viewRect", &CameraInset::viewRect).Field("duration", &CameraInset::duration);
}

void CameraInset::TweenTo(engine::Camera* cam, const engine::Rect& to, float time) {
    tween_.Kill();
    engine::Rect from = cam->rect;
    engine::Ref<engine::Camera> ref = cam;
    // The tween runs a bare factor from 0 to 1 that blends all four rect parts: y going from 0 to
    // 0.3 is 0.15 at t = 0.5.
    tween_ =
        engine::Tweens::To([] { return 0.0f; },
                           [ref, from, to](float t) {
                               // Looked up at each step, so a camera that has gone is skipped.
                               if (engine::Camera* c = ref.Get())
                                   c->rect = engine::Rect(
                                       from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t,
                                       from.width + (to.width - from.width) * t,
                                       from.height + (to.height - from.height) * t);
                           },
                           1.0f, time, cam)
            .SetEase(engine::Ease::OutCubic)
            .SetUpdate(true);
}

void CameraInset::OnEnable() {
    engine::Camera* cam = engine::Camera::main();
    camera_ = cam;
    if (!cam) return;
    // The rect before the first inset; a quick reopen must not take the half-way one.
    if (!haveOriginal_) original_ = cam->rect;
    haveOriginal_ = true;
    TweenTo(cam, viewRect, duration);
}

void CameraInset::OnDisable() {
    if (engine::Camera* cam = camera_.Get()) TweenTo(cam, original_, duration * 0.6f);
}

}  // namespace game
