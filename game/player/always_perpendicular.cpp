// AlwaysPerpendicular: the camera's rotation and the unturned offset.
#include "game/player/always_perpendicular.h"

#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "game/flow/game_controller.h"
#include "game/player/camera_controller2.h"

namespace game {

HUSHRUN_REGISTER_TYPE(AlwaysPerpendicular)

void AlwaysPerpendicular::Start() {
    // Must be read before the first LateUpdate, which overwrites the position it comes from.
    locPos = transform()->localPosition();
}

void AlwaysPerpendicular::LateUpdate() {
    const engine::Transform* cam = nullptr;
    if (const GameController* gc = GameController::instance().Get())
        if (const CameraController2* c = gc->gameCamera.Get()) cam = c->transform();
    if (!cam)
        if (const engine::Camera* m = engine::Camera::main()) cam = m->transform();
    if (cam) transform()->SetEulerAngles(cam->eulerAngles());
    // The offset is scaled but never rotated: a locPos of (0, 2, 0) under a parent scaled by 1.5
    // sits 3 units up in world y, however the parent is turned. Without a parent the position is
    // left alone.
    if (const engine::Transform* parent = transform()->parent())
        transform()->SetPosition(parent->position() +
                                 engine::Vector3::Scale(locPos, parent->lossyScale()));
}

// Nothing is authored, since Start fills locPos.
void AlwaysPerpendicular::Describe(engine::ClassBuilder<AlwaysPerpendicular>& b) {
    (void)b;
}

}  // namespace game
