// CourseCamera: follows the game camera's target.
#include "game/player/course_camera.h"

#include "engine/core/mathf.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "game/player/camera_controller2.h"

namespace game {

namespace {
// Keeps this object at the camera target's position plus offset. Start jumps straight there, so
// the view opens without a glide, and LateUpdate then eases toward the same point. Both look the
// target up afresh, so a switched target is followed from the next LateUpdate.
engine::Transform* Target() {
    CameraController2* cam = CameraController2::instance().Get();
    return cam ? cam->target.Get() : nullptr;
}
}  // namespace

void CourseCamera::Start() {
    if (engine::Transform* t = Target()) transform()->SetPosition(t->position() + offset);
}

void CourseCamera::LateUpdate() {
    engine::Transform* t = Target();
    // Without a target the rig stays where it is.
    if (!t) return;
    transform()->SetPosition(
        engine::Vector3::SmoothDamp(transform()->position(), t->position() + offset, velocity_,
                                    smoothTime, engine::Mathf::Infinity, engine::Time::deltaTime));
}

void CourseCamera::Describe(engine::ClassBuilder<CourseCamera>& b) {
    b.Field("offset", &CourseCamera::offset).Field("smoothTime", &CourseCamera::smoothTime);
}

HUSHRUN_REGISTER_TYPE(CourseCamera)

}  // namespace game
