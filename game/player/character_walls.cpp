// Character: the two wall states, climbing a wall met head-on and sliding along cover.
#include <algorithm>

#include "engine/core/transform.h"
#include "game/player/character.h"
#include "kitbag/utils/d_log.h"
#include "game/feedback/game_events.h"

namespace game {

using engine::Vector2;
using engine::Vector3;

// Expects lastHitInfo to hold the wall just probed, since the climb takes its normal from there.
void Character::Climb() {
    if (lastHitInfo.normal.z > 0.95f) {
        kitbag::DLog::Log("F - Climb", this);
        return;
    }
    // Copied because later GetWallDistance probes overwrite lastHitInfo, while the climb keeps
    // moving along this normal.
    wallNormal = lastHitInfo.normal;
    kitbag::DLog::Log("Climb", this);
    SwitchState(MyState::Climbing);
    GameEvents::Climbed.Invoke(transform()->position());
}

void Character::WallHide() {
    wallNormal = lastHitInfo.normal;
    SwitchState(MyState::Hiding);
}

void Character::ClimbedUp() {
    SwitchState(MyState::Grounded);
    crawling = false;
    if (rb) {
        const Vector3 n = lastHitInfo.normal;
        rb->SetPosition(rb->position() + (-n) * hangShift.z + Vector3(0, hangShift.y, 0));
    }
    kitbag::DLog::Log("Climbed up", this);
}

// Turns the wall normal a quarter turn in the xz plane and projects the stick on it: normal (0, 0,
// -1) gives t = (1, 0), so a stick of (1, 0) returns 1 and moves toward +x. The result is signed
// and not scaled by speed.
float Character::MoveAlongWall(float /*delta*/, float speed) {
    const Vector2 n(wallNormal.x, wallNormal.z);
    const Vector2 t(-n.y, n.x);
    const float s = Vector2::Dot(t, inputMovement.Value());
    if (rb) rb->SetVelocity(Vector3(t.x, 0, t.y) * (s * speedK.Value() * speed));
    return s;
}

void Character::ClimbingUpdate(float dt) {
    if (climbing) {
        const float k = speedK.Value();
        if (animator) animator->speed = std::min(k, 1.0f);
        const float s = MoveAlongWall(dt, climbSpeed * 0.6f);
        // MoveAlongWall has just zeroed the vertical velocity, so the climb speed must be set
        // after it.
        Vector3 v = rb->velocity();
        v.y = climbSpeed * k;
        rb->SetVelocity(v);
        SetRoll(-s * climbAngShift);
    }
    ClimbingSwitches();
}

void Character::ClimbingSwitches() {
    const Vector3 pos = rb->position();
    // The probe starts one normal length off the wall at hangHeight. A miss returns the full 4.5,
    // so above 3 means the wall has ended there.
    const float d =
        GetWallDistance(pos + wallNormal + Vector3(0, hangHeight, 0), -wallNormal, 4.5f);
    if (d > 3.0f && climbing) {
        bool overPlaying = false;
        if (animator) {
            for (const engine::AnimatorClipInfo& c : animator->GetCurrentAnimatorClipInfo(0))
                if (c.clip && c.clip->name == climbClip) overPlaying = true;
            for (const engine::AnimatorClipInfo& c : animator->GetNextAnimatorClipInfo(0))
                if (c.clip && c.clip->name == climbClip) overPlaying = true;
        }
        // The trigger is repeated each step until the clip is current or next; then the body hangs
        // still until ClimbedUp.
        if (overPlaying) {
            kitbag::DLog::Log("Classic", this);
            AnimSetBool(ANIMATOR_CLIMBING, false);
            climbing = false;
            rb->SetVelocity(Vector3::zero);
            SetRoll(0);
            SetPitch(0);
            return;
        }
        AnimSetTrigger(ANIMATOR_CLIMB);
        kitbag::DLog::Log("HASONEFALSE", this);
        return;
    }
    const float d2 = GetWallDistance(pos, -wallNormal, 4.5f);
    const Vector2 n(wallNormal.x, wallNormal.z);
    // Leaves when the wall is gone at body height or the stick points away from it; a stick
    // shorter than 0.9 cannot pass.
    if (d2 > 3.0f || Vector2::Dot(n, inputMovement.Value()) > 0.9f) Jump();
}

void Character::HidingUpdate(float dt) {
    const float s = MoveAlongWall(dt, wallSlideSpeed);
    AnimSetBool(ANIMATOR_COVER_BOOL, s > 0);
    const Vector2 n(wallNormal.x, wallNormal.z);
    if (Vector2::Dot(n, inputMovement.Value()) > 0.9f) {
        SwitchState(MyState::Grounded);
        GoGroundedAnim();
    }
    // Starting one normal length out, a result above 2 means the cover has ended beside the body.
    const float d = GetWallDistance(rb->position() + wallNormal, -wallNormal, 2.5f);
    if (d > 2.0f) {
        SwitchState(MyState::Grounded);
        GoGroundedAnim();
    }
}

}  // namespace game
