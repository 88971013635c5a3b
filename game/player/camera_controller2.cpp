// CameraController2: the follow, the lean while running and the cover view.
#include "game/player/camera_controller2.h"

#include <cmath>

#include "engine/core/color.h"
#include "engine/core/mathf.h"
#include "engine/core/time.h"
#include "game/player/character.h"
#include "kitbag/utils/d_draw.h"

namespace game {

using engine::Vector3;

// Follows a target through a damped spring at a fixed offset, with a lean added to the followed
// point. Each LateUpdate picks the run or the cover update from the character's state; that one
// sets the wanted lean and its blend rate and turns the pitch, after which the common steps blend
// the lean and move the camera. Start has to run first, because it takes the offset and the
// running pitch from the authored pose.
HUSHRUN_REGISTER_TYPE(CameraController2)

namespace {
// The lean ahead when running back along -z is this much longer.
constexpr float BACK_LEAN = 1.3f;
// Side probes: how far out from the character, how long, and beyond what distance a side is open.
constexpr float PROBE_SIDE = 1.5f;
// GetWallDistance returns the probe length on a miss, so this must stay above PROBE_OPEN for an
// empty side to count as open.
constexpr float PROBE_LENGTH = 2.0f;
constexpr float PROBE_OPEN = 1.0f;
// Seconds the debug point of the followed spot stays.
constexpr float POINT_TIME = 0.5f;
}  // namespace

// A factor of 0.05 over 1/30 s gives 1 - 0.95 * 0.95 = 0.0975, as two frames of 1/60 s would.
float CameraController2::FrameBlend(float perFrame, float dt) {
    const float t = engine::Mathf::Clamp01(perFrame);
    if (t >= 1.0f) return 1.0f;
    return 1.0f - std::pow(1.0f - t, dt * 60.0f);
}

void CameraController2::Start() {
    const engine::Transform* t = target.Get();
    shift = transform()->position() - (t ? t->position() : Vector3::zero);
    ang0 = transform()->eulerAngles().x;
}

void CameraController2::LateUpdate() {
    const float dt = engine::Time::deltaTime;
    Character* c = player.Get();
    hidden = c && c->CurrentState() == Character::MyState::Hiding;
    if (c) {
        if (hidden)
            HideUpdate(*c);
        else
            RunUpdate(*c);
    }
    kineticShift = Vector3::Lerp(kineticShift, tarShift, FrameBlend(shiftSpeed, dt));

    const engine::Transform* t = target.Get();
    if (!t) return;
    const Vector3 p = t->position() + kineticShift;
    transform()->SetPosition(Vector3::SmoothDamp(transform()->position(), p + shift, curVel,
                                                 smoothSpeed, engine::Mathf::Infinity, dt));
    kitbag::DDraw::DrawPoint(p, engine::Color::red, POINT_TIME);
}

void CameraController2::RunUpdate(Character& c) {
    const Vector3 v = c.GetVelocity();
    const float k = speedK.Value();
    // Only travel toward -z leans along z; the forward part is dropped below. At full speed along
    // -z with maxShift 2, z is -2 and then -2.6.
    tarShift = Vector3(v.x, 0, v.z).normalized() * (maxShift * k);
    if (tarShift.z > 0)
        tarShift.z = 0;
    else if (tarShift.z < 0)
        tarShift.z *= BACK_LEAN;
    // Below half speed the rate is 0, which freezes the lean where it is instead of bringing it
    // back.
    shiftSpeed = k < 0.5f ? 0.0f : movementShiftSpeed;
    BlendPitch(ang0, wallShiftSpeed * 2);
}

// Here the lean is not scaled by the speed factor, unlike in RunUpdate.
void CameraController2::HideUpdate(Character& c) {
    const Vector3 v = c.GetVelocity();
    const float k = speedK.Value();
    tarShift = Vector3(v.x, 0, v.z).normalized() * maxShift;
    const Vector3 pos = c.transform()->position();
    // Probes along +z from 1.5 units to each side; when both sides are open the two shifts cancel.
    // Each probe overwrites the character's lastHitInfo.
    if (c.GetWallDistance(pos + Vector3::right * PROBE_SIDE, Vector3::forward, PROBE_LENGTH) >
        PROBE_OPEN)
        tarShift += Vector3::right * sideShiftAtWall;
    if (c.GetWallDistance(pos - Vector3::right * PROBE_SIDE, Vector3::forward, PROBE_LENGTH) >
        PROBE_OPEN)
        tarShift -= Vector3::right * sideShiftAtWall;
    tarShift.y = -lowerAtWall;
    shiftSpeed = k < 0.5f ? 0.0f : wallShiftSpeed;
    BlendPitch(angAtWall, wallShiftSpeed);
}

void CameraController2::BlendPitch(float toward, float perFrame) {
    Vector3 e = transform()->eulerAngles();
    e.x = engine::Mathf::LerpAngle(e.x, toward, FrameBlend(perFrame, engine::Time::deltaTime));
    transform()->SetEulerAngles(e);
}

void CameraController2::Describe(engine::ClassBuilder<CameraController2>& b) {
    b.Field("input", &CameraController2::input)
        .Field("speedK", &CameraController2::speedK)
        .Field("player", &CameraController2::player)
        .Field("target", &CameraController2::target)
        .Field("smoothSpeed", &CameraController2::smoothSpeed)
        .Field("maxShift", &CameraController2::maxShift)
        .Field("movementShiftSpeed", &CameraController2::movementShiftSpeed)
        .Field("wallShiftSpeed", &CameraController2::wallShiftSpeed)
        .Field("lowerAtWall", &CameraController2::lowerAtWall)
        .Field("angAtWall", &CameraController2::angAtWall)
        .Field("sideShiftAtWall", &CameraController2::sideShiftAtWall);
}

}  // namespace game
