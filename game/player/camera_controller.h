// CameraController: a general camera mover for authored scenes and events. Position and rotation
// each follow one transfer mode (a timed linear move, a smooth approach, following the target, or
// nothing), and the main camera's field of view widens by an integer step variable. Runs late in
// the frame.
//
// Choices made here:
// - A linear transfer of zero (or negative) duration lands at its end at once instead of
//   dividing by zero.
// - The smooth and follow rotations blend by 0.1 per 1/60 s frame, compounded for other frame
//   lengths.
#pragma once

#include "engine/core/class_description.h"
#include "engine/core/object.h"
#include "engine/core/quaternion.h"
#include "engine/core/transform.h"
#include "engine/core/vector3.h"
#include "engine/render/camera.h"
#include "kitbag/runtime/singleton_mono.h"
#include "kitbag/variables/integer_reference.h"

namespace game {

class CameraController : public kitbag::SingletonMono<CameraController> {
    HUSHRUN_TYPE(CameraController, kitbag::SingletonMono<CameraController>)

public:
    enum class TransferMode : int32_t { Linear = 0, Smooth = 1, Follow = 2, None = 3 };

    // Smoothing time of the smooth and follow position modes, seconds.
    float lerpSpeed = 0.2f;
    engine::Ref<engine::Transform> target;
    // Smoothing time of the field-of-view change, seconds.
    float fovLerpSpeed = 0.2f;
    // Degrees of field of view per unit of tarFovParam.
    float fovChange = 20;
    kitbag::IntegerReference tarFovParam;

    // --- run time ---
    engine::Ref<engine::Camera> _camera;
    float fovParam = 0;
    float fov0 = 60;
    engine::Vector3 shift;
    engine::Vector3 shift0;
    engine::Vector3 curVel;
    float curVel2 = 0;
    TransferMode posMode = TransferMode::Follow;
    TransferMode rotMode = TransferMode::Linear;
    float rotTimer = 0;
    float rotTime = 0.5f;
    float posTimer = 0;
    float posTime = 0;
    engine::Vector3 pos0;
    engine::Vector3 posTar;
    engine::Quaternion rot0;
    engine::Quaternion rotTar;
    engine::Quaternion rotDefault;

    // Linear move and rotation from the current pose to (position, q) in transitionSpeed seconds.
    void GoTo(const engine::Vector3& position, const engine::Quaternion& q, float transitionSpeed);
    // Back to following at the starting offset, turning linearly to the starting rotation.
    void GoToDefault(float transitionSpeed);
    // Linear move to the target plus the current offset, and linear turn to the start rotation.
    void GoToDefault2(float transitionSpeed);
    // Follows from where it is now, looking at the target.
    void Follow();
    void DisablePositionChange();
    // Jumps to the end of the current transfers.
    void FinishTransfer();

    void Awake() override;
    void LateUpdate() override;

    static void Describe(engine::ClassBuilder<CameraController>& b);

private:
    engine::Vector3 TargetPosition() const;
    engine::Quaternion LookAtTarget() const;
};

}  // namespace game
