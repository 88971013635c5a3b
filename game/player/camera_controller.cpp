// CameraController: the transfer modes, the operations that start them and the field of view.
#include "game/player/camera_controller.h"

#include "engine/core/mathf.h"
#include "engine/core/time.h"
#include "game/player/camera_controller2.h"

namespace game {

using engine::Quaternion;
using engine::Vector3;

// Moves the camera with two independent state machines, one for position and one for rotation,
// each advanced once per LateUpdate according to its mode. The operations record a mode with its
// start, end and duration, and the motion follows in later LateUpdate calls; FinishTransfer
// instead writes the end pose at once. Awake has to run first, since it takes the offset and
// rotation that the return operations go back to. The field of view is eased every frame whatever
// the modes are.
HUSHRUN_REGISTER_TYPE(CameraController)

namespace {
// Share of the way a smooth or follow rotation turns per 1/60 s frame.
constexpr float ROT_BLEND = 0.1f;
// A timer of 0.1 in a transfer of 0.5 gives 0.2. A duration of zero or less counts as complete,
// which avoids the division.
float Fraction(float timer, float time) {
    return time > 0 ? timer / time : 1.0f;
}
}  // namespace

// Without a target the world origin stands in, so an offset taken then equals the camera's own
// position.
Vector3 CameraController::TargetPosition() const {
    const engine::Transform* t = target.Get();
    return t ? t->position() : Vector3::zero;
}

Quaternion CameraController::LookAtTarget() const {
    return Quaternion::LookRotation(TargetPosition() - transform()->position(), Vector3::up);
}

// Takes the authored pose as the default. shift may be replaced later by Follow, while shift0 and
// rotDefault keep the starting values for GoToDefault.
void CameraController::Awake() {
    _camera = engine::Camera::main();
    shift = shift0 = transform()->position() - TargetPosition();
    if (const engine::Camera* c = _camera.Get()) fov0 = c->fieldOfView;
    rotDefault = rotTar = transform()->rotation();
    rotTime = 0.5f;
}

// Position is settled before rotation, so LookAtTarget aims from the place the camera has reached
// in this frame.
void CameraController::LateUpdate() {
    const float dt = engine::Time::deltaTime;
    engine::Transform* tr = transform();
    switch (posMode) {
        case TransferMode::Linear:
            posTimer += dt;
            // The mode stays Linear after the end is reached, so posTar is written every frame and
            // holds the camera there until another operation changes the mode.
            tr->SetPosition(posTimer > posTime || posTime <= 0
                                ? posTar
                                : Vector3::Lerp(pos0, posTar, Fraction(posTimer, posTime)));
            break;
        case TransferMode::Smooth:
            tr->SetPosition(Vector3::SmoothDamp(tr->position(), posTar, curVel, lerpSpeed,
                                                engine::Mathf::Infinity, dt));
            break;
        case TransferMode::Follow:
            // Without this test a missing target would pull the camera toward the origin plus
            // shift. curVel is shared with the Smooth mode and must survive between frames.
            if (target)
                tr->SetPosition(Vector3::SmoothDamp(tr->position(), TargetPosition() + shift,
                                                    curVel, lerpSpeed, engine::Mathf::Infinity,
                                                    dt));
            break;
        case TransferMode::None:
            break;
    }
    switch (rotMode) {
        case TransferMode::Linear:
            rotTimer += dt;
            tr->SetRotation(rotTimer > rotTime || rotTime <= 0
                                ? rotTar
                                : Quaternion::Lerp(rot0, rotTar, Fraction(rotTimer, rotTime)));
            break;
        case TransferMode::Smooth:
            // A frame of 1/30 s blends by 1 - 0.9 * 0.9 = 0.19, the same as two frames of 1/60 s.
            tr->SetRotation(Quaternion::Lerp(tr->rotation(), rotTar,
                                             CameraController2::FrameBlend(ROT_BLEND, dt)));
            break;
        case TransferMode::Follow:
            if (target)
                tr->SetRotation(Quaternion::Lerp(tr->rotation(), LookAtTarget(),
                                                 CameraController2::FrameBlend(ROT_BLEND, dt)));
            break;
        case TransferMode::None:
            break;
    }
    // The integer is eased, so a step from 0 to 1 with fov0 60 and fovChange 20 widens the view
    // gradually from 60 to 80.
    fovParam = engine::Mathf::SmoothDamp(fovParam, static_cast<float>(tarFovParam.Value()), curVel2,
                                         fovLerpSpeed, engine::Mathf::Infinity, dt);
    // Takes up the current main camera when the one held is gone; fov0 remains the value read in
    // Awake.
    if (!engine::Exists(_camera.Get())) _camera = engine::Camera::main();
    if (engine::Camera* c = _camera.Get()) c->fieldOfView = fov0 + fovParam * fovChange;
}

// Both parts start from the current pose, so a call in the middle of another transfer goes on from
// there without a jump.
void CameraController::GoTo(const Vector3& position, const Quaternion& q, float transitionSpeed) {
    posMode = rotMode = TransferMode::Linear;
    pos0 = transform()->position();
    posTar = position;
    posTime = transitionSpeed;
    posTimer = 0;
    rot0 = transform()->rotation();
    rotTar = q;
    rotTime = transitionSpeed;
    rotTimer = 0;
}

// transitionSpeed times only the turn. The position returns by the Follow spring, paced by
// lerpSpeed, and so keeps up with a moving target.
void CameraController::GoToDefault(float transitionSpeed) {
    shift = shift0;
    posMode = TransferMode::Follow;
    rotMode = TransferMode::Linear;
    rot0 = transform()->rotation();
    rotTar = rotDefault;
    rotTime = transitionSpeed;
    rotTimer = 0;
}

// The end point is computed once, so a target that moves during the transfer is not tracked. It
// uses the current shift, which Follow may have changed, and not shift0.
void CameraController::GoToDefault2(float transitionSpeed) {
    GoTo(TargetPosition() + shift, rotDefault, transitionSpeed);
}

// Taking the present offset as shift means the position has no distance to make up at first; only
// the view turns toward the target.
void CameraController::Follow() {
    posMode = TransferMode::Follow;
    shift = transform()->position() - TargetPosition();
    rotMode = TransferMode::Follow;
}

void CameraController::DisablePositionChange() {
    posMode = TransferMode::None;
}

// The modes are left as they are, so a Follow goes on following afterward. Position comes first
// because LookAtTarget depends on it.
void CameraController::FinishTransfer() {
    engine::Transform* tr = transform();
    switch (posMode) {
        case TransferMode::Linear:
            tr->SetPosition(posTar);
            // With the timer at its end the next LateUpdate stays on posTar instead of going back
            // to a point partway.
            posTimer = posTime;
            break;
        case TransferMode::Smooth:
            tr->SetPosition(posTar);
            break;
        case TransferMode::Follow:
            tr->SetPosition(TargetPosition() + shift);
            break;
        case TransferMode::None:
            break;
    }
    switch (rotMode) {
        case TransferMode::Linear:
            tr->SetRotation(rotTar);
            rotTimer = rotTime;
            break;
        case TransferMode::Smooth:
            tr->SetRotation(rotTar);
            break;
        case TransferMode::Follow:
            tr->SetRotation(LookAtTarget());
            break;
        case TransferMode::None:
            break;
    }
}

void CameraController::Describe(engine::ClassBuilder<CameraController>& b) {
    b.Enum<TransferMode>({{"Linear", TransferMode::Linear},
                          {"Smooth", TransferMode::Smooth},
                          {"Follow", TransferMode::Follow},
                          {"None", TransferMode::None}});
    b.Field("lerpSpeed", &CameraController::lerpSpeed)
        .Field("target", &CameraController::target)
        .Field("fovLerpSpeed", &CameraController::fovLerpSpeed)
        .Field("fovChange", &CameraController::fovChange)
        .Field("tarFovParam", &CameraController::tarFovParam)
        .Field("posMode", &CameraController::posMode)
        .Field("rotMode", &CameraController::rotMode);
    b.Method("GoToDefault", &CameraController::GoToDefault)
        .Method("GoToDefault2", &CameraController::GoToDefault2)
        .Method("Follow", &CameraController::Follow)
        .Method("DisablePositionChange", &CameraController::DisablePositionChange)
        .Method("FinishTransfer", &CameraController::FinishTransfer);
}

}  // namespace game
