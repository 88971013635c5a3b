// CameraInset: while its object is active, the main camera draws into a smaller part of the
// screen (eased in and out), so the live level stays in view above a panel that covers the rest.
#pragma once

#include "engine/core/class_description.h"
#include "engine/core/component.h"
#include "engine/core/rect.h"
#include "engine/tween/tween.h"

namespace engine {
class Camera;
}

namespace game {

class CameraInset : public engine::Behaviour {
    HUSHRUN_TYPE(CameraInset, engine::Behaviour)

public:
    // The camera's rect while active, in viewport units.
    engine::Rect viewRect{0, 0.3f, 1, 0.7f};
    float duration = 0.5f;

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(engine::ClassBuilder<CameraInset>& b);

private:
    void TweenTo(engine::Camera* cam, const engine::Rect& to, float time);
    engine::Ref<engine::Camera> camera_;
    engine::Rect original_{0, 0, 1, 1};
    bool haveOriginal_ = false;
    engine::TweenHandle tween_;
};

}  // namespace game
