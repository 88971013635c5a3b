// CameraController2's description.
#include "game/player/camera_controller2.h"

namespace game {

void CameraController2::Describe(engine::ClassBuilder<CameraController2>& b) {
    b.Field("target", &CameraController2::target);
}

HUSHRUN_REGISTER_TYPE(CameraController2)

}  // namespace game
