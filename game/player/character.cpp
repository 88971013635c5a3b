// Character: data, the state machine, ground and air, jumps and landings, death, strike and aim.
// Climbing and cover are in character_walls.cpp.
#include "game/player/character.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/mathf.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "game/enemies/enemy.h"
#include "game/enemies/kills_manager.h"
#include "game/flow/game_controller.h"
#include "game/flow/ui_connector.h"
#include "game/player/camera_controller2.h"
#include "game/player/obstacle.h"
#include "game/ui/ui_death_screen.h"
#include "game/ui/ui_end_node.h"
#include "kitbag/utils/d_draw.h"
#include "kitbag/utils/d_log.h"
#include "game/feedback/game_events.h"

namespace game {

using engine::Vector2;
using engine::Vector3;

namespace {
// Below this stick length the heading is kept.
constexpr float STICK_DEAD = 1e-4f;
// Height under which the character counts as fallen off the level.
constexpr float FALL_DEATH_HEIGHT = -30.0f;

// The yaw facing the plane direction (a, b): 90 - atan2(b, a) in degrees.
float Heading(float a, float b) {
    // Converts an angle counted from +x into a yaw counted from +z: (0, 1) gives 0, (1, 0) gives
    // 90, (0, -1) gives 180 and (-1, 0) gives -90.
    return 90.0f - std::atan2(b, a) * 57.29578f;
}

}  // namespace

const Character::AnimatorParameterUse* Character::AnimatorParameters(int& count) {
    using T = engine::AnimatorParameterType;
    // Static, so the returned pointer stays valid after the call. An entry's kind has to match the
    // AnimSet helper used for that name.
    static const AnimatorParameterUse uses[] = {
        {ANIMATOR_SPEED_F, T::Float},   {ANIMATOR_JUMP, T::Trigger},
        {ANIMATOR_STYLE_N, T::Int},     {ANIMATOR_ROLL, T::Trigger},
        {ANIMATOR_CRAWL, T::Trigger},   {ANIMATOR_RUN, T::Trigger},
        {ANIMATOR_FALLING, T::Bool},    {ANIMATOR_CLIMB, T::Trigger},
        {ANIMATOR_CLIMBING, T::Bool},   {ANIMATOR_COVERL, T::Trigger},
        {ANIMATOR_COVER_BOOL, T::Bool}, {ANIMATOR_HIT, T::Trigger},
        {ANIMATOR_HIT_N, T::Int},       {ANIMATOR_AIM, T::Trigger},
        {ANIMATOR_NOAIM, T::Trigger},   {ANIMATOR_WALLRUN, T::Trigger},
        {ANIMATOR_WALLRUN_N, T::Int},   {ANIMATOR_COVERR, T::Trigger},
    };
    count = static_cast<int>(sizeof(uses) / sizeof(uses[0]));
    return uses;
}

// --- small public operations ---

Vector3 Character::GetVelocity() const {
    return rb ? rb->velocity() : Vector3::zero;
}

// Gives the drop since the descent began: recorded at 5 and now at 2, it returns 3. It is 0 until
// FallingUpdate has seen the first downward step.
float Character::GetFallHeight() const {
    if (!fallHeightKnown || !rb) return 0.0f;
    return fallHeight - rb->position().y;
}

// Solves for an arc that peaks at height after half of time and is back at its starting level
// after time. Height 2 and time 1 give velocity 8 and gravity -16: after 0.5 s the body is at 8 *
// 0.5 - 8 * 0.25 = 2. time must be above 0, which Jump checks before calling.
void Character::GetJumpParams(float height, float time, float& velocity, float& grav) const {
    velocity = 4.0f * height / time;
    grav = velocity * -2.0f / time;
}

// Neither history set here is FromJump, so FallingUpdate leaves the gravity of this arc alone and
// does not ease it toward gravityFlight.
void Character::JumpUp(float height, float time, bool increaseJump) {
    fallingHistory = increaseJump ? FallingHistory::FromJumppad : FallingHistory::Other;
    Jump(height, time);
}

// SwitchState clears noRoll on a change of state, so the mark for Vault lasts only if this is
// called after the jump has started.
void Character::SetTrick(TrickAnimation animation) {
    AnimSetTrigger(ANIMATOR_JUMP);
    AnimSetInteger(ANIMATOR_STYLE_N, static_cast<int>(animation));
    if (animation == TrickAnimation::Vault) noRoll = true;
}

void Character::SetTrigger(const std::string& trigName) {
    if (animator) animator->SetTrigger(trigName);
}

void Character::Crawl(bool activate) {
    // A repeated call must not fire the animator trigger again.
    if (activate == crawling) return;
    crawling = activate;
    GoGroundedAnim();
}

void Character::DoHit() {
    AnimSetInteger(ANIMATOR_HIT_N, 0);
    AnimSetTrigger(ANIMATOR_HIT);
}

void Character::SetTarget(Enemy* tar) {
    // A null target changes nothing: the aimer keeps its earlier target and its enabled flag.
    if (!tar) {
        kitbag::DLog::Log("Targeted nothing", this);
        return;
    }
    // The test avoids building the message string when that level is not written.
    if (kitbag::DLog::Writes(kitbag::DLog::Level::Normal))
        kitbag::DLog::Log("Targeted " + tar->gameObject()->name, this);
    if (aimer) {
        aimer->SetEnabled(true);
        aimer->target = tar->hitBone ? tar->hitBone->transform() : tar->transform();
    }
    // A nonzero nextJumpStyle means a styled jump is waiting, and the aim trigger is held back for
    // it.
    if (currentState == MyState::Grounded && nextJumpStyle == 0) AnimSetTrigger(ANIMATOR_AIM);
}

void Character::DisableAim() {
    if (aimer) aimer->SetEnabled(false);
    AnimSetTrigger(ANIMATOR_NOAIM);
}

void Character::Shoot() {
    if (shootParticles) shootParticles->Play();
}

// Style 3 makes Jump use nextJumpHeight and nextJumpTime in place of the ordinary values. noRoll
// is set last because Jump clears it. killingJump stays set until the Falling state ends, where
// SwitchOff turns it into landing noise.
void Character::KillingJump() {
    killingJump = true;
    nextJumpStyle = 3;
    Jump();
    noRoll = true;
}

void Character::Stop() {
    speedK.SetValue(0.0f);
}

// --- the step ---

void Character::Start() {
    speedK.SetValue(0.0f);
    rb = GetComponent<engine::Rigidbody>();
    if (!rb) kitbag::DLog::Error("Character has no Rigidbody", this);
    groundLayerWithoutJumping_ = engine::LayerMask::NameToLayer(NOJUMPING_LAYER);
    // Bones are still in their rest pose: the animator has not written yet.
    ragdollOffsets_.clear();
    // Stores the pose of each body in the frame of its bone, which lets PoseRagdoll rebuild the
    // body's pose from wherever the bone is later.
    for (const RagdollBone& rbone : ragdollBones) {
        BoneOffset o;
        if (rbone.bone && rbone.body) {
            const engine::Quaternion inv = engine::Quaternion::Inverse(rbone.bone->rotation());
            o.position = inv * (rbone.body->transform()->position() - rbone.bone->position());
            o.rotation = inv * rbone.body->transform()->rotation();
        }
        // An incomplete pair still gets an entry, so that the indices keep matching ragdollBones.
        ragdollOffsets_.push_back(o);
    }
}

// Applies the offsets in reverse of how Start took them: the bone's rotation turns each stored
// offset back into world space. The second bound covers a bone list that has grown since Start.
void Character::PoseRagdoll() {
    for (size_t i = 0; i < ragdollBones.size() && i < ragdollOffsets_.size(); ++i) {
        const RagdollBone& rbone = ragdollBones[i];
        if (!rbone.bone || !rbone.body) continue;
        engine::Transform* t = rbone.body->transform();
        const engine::Quaternion q = rbone.bone->rotation();
        t->SetPosition(rbone.bone->position() + q * ragdollOffsets_[i].position);
        t->SetRotation(q * ragdollOffsets_[i].rotation);
    }
}

void Character::FixedUpdate() {
    if (!rb) return;
    // Read once per step, so movement, heading and probes all work from the same input.
    lerpedInput = inputMovement.Value();
    // Reset on every step, so a state that wants another playback speed has to set it again each
    // time.
    if (animator) animator->speed = 1;

    if (rb->position().y < FALL_DEATH_HEIGHT) {
        engine::Ref<UIEndNode> endNode =
            UIConnector::instance() ? UIConnector::GetEndNode() : engine::Ref<UIEndNode>();
        // Falling while the end screen shows is not a death. Without a connector endNode is empty
        // and the fall counts.
        if (!(endNode && endNode->IsShowing())) {
            Death(Vector3(0, 0, -1), true);
            // The camera goes off only after Death, because Death does nothing once LevelIsPlayed
            // finds the game camera disabled.
            if (GameController* gc = GameController::instance().Get())
                if (gc->gameCamera) gc->gameCamera->SetEnabled(false);
        }
    }
    // Going on would let the state update give the body a new velocity after Death has zeroed it.
    if (!enabled()) return;  // died this step
    StateUpdate(engine::Time::fixedDeltaTime);
}

void Character::StateUpdate(float dt) {
    Vector3 v = rb->velocity();
    horVelocity = Vector3(v.x, 0, v.z);
    // A nearly still body counts as moving along +z at 1 unit per second, which keeps the obstacle
    // probe in GroundedSwitches from shrinking to nothing.
    if (horVelocity.magnitude() < 0.2f) horVelocity = Vector3(0, 0, 1);
    switch (currentState) {
        case MyState::Grounded:
            GroundedUpdate(dt);
            break;
        case MyState::Falling:
            FallingUpdate(dt);
            break;
        case MyState::Climbing:
            ClimbingUpdate(dt);
            break;
        case MyState::Hiding:
            HidingUpdate(dt);
            break;
        case MyState::WallRun:
            break;
    }
}

void Character::GroundedUpdate(float dt) {
    const float k = speedK.Value();
    AnimSetFloat(ANIMATOR_SPEED_F, std::min(k, 1.0f));
    float speed = baseForwardSpeed * k;
    if (crawling) speed *= crawlingSlownessK;
    Vector3 v = rb->velocity();
    rb->SetVelocity(Vector3(lerpedInput.x * speed, v.y + gravity * dt, lerpedInput.y * speed));

    if (!noRotation && lerpedInput.magnitude() > STICK_DEAD) {
        const float target = Heading(lerpedInput.x, lerpedInput.y);
        if (smoothRotation) {
            const float current = transform()->eulerAngles().y;
            // Turns a tenth of the remaining angle per step until a step is under 5 degrees, after
            // which the heading is set directly. From 90 degrees off the steps are 9, 8.1, 7.3 and
            // so on, and the seventh, about 4.8, ends the smoothing.
            const float next = engine::Mathf::LerpAngle(current, target, 0.1f);
            if (std::fabs(engine::Mathf::DeltaAngle(current, next)) < 5.0f) smoothRotation = false;
            SetYaw(next);
        } else {
            SetYaw(target);
        }
    }
    GroundedSwitches();
}

// Tries wall, obstacle and missing ground in that order and returns after the first that acts, so
// a step starts one action at most.
void Character::GroundedSwitches() {
    const Vector3 pos = rb->position();
    const Vector3 stickDir = Vector3(lerpedInput.x, 0, lerpedInput.y).normalized();
    const float length = rb->velocity().magnitude() * wallJumpPredictionTime * 1.5f;
    const float d = GetWallDistance(pos, stickDir, length);
    // Taken right after the probe, since the next one overwrites lastHitInfo. The collider is
    // needed as proof of a hit: on a miss d equals length, which at low speed can itself be below
    // wallFeel.
    engine::Collider* wall = lastHitInfo.collider.Get();
    if (d < wallFeel && wall) {
        const int layer = wall->gameObject()->layer;
        if (layer != groundLayerWithoutJumping_) {
            Climb();
            return;
        }
        const Vector3 n = lastHitInfo.normal;
        // Cover needs a wall facing back along -z almost squarely. A normal of (-0.7, 0, -0.7)
        // fails the x test.
        if (std::fabs(n.x) < 0.2f && n.z < -0.5f) {
            WallHide();
            return;
        }
    }

    float distance = 0;
    Obstacle* obstacle =
        GetNearestObstacle(pos + Vector3(0, 0.05f, 0), Vector3(0, 0, 1),
                           obstaclePredictionTime * horVelocity.magnitude(), distance);
    // Both limits are compared with a distance in world units, not with seconds.
    if (obstacle && distance > obstacle->predictionTimeMin &&
        distance < obstacle->predictionTimeMax) {
        obstacle->Action(this);
        return;
    }

    // Looks ahead at ground level, with vertical speed left out. At speed 6 and a prediction time
    // of 0.1 the probe stands 0.6 units ahead, and the jump starts before the edge is reached.
    if (!HasGround(FuturePos(jumpPredictionTime, true), 1.5f)) Jump();
}

void Character::FallingUpdate(float dt) {
    AnimSetFloat(ANIMATOR_SPEED_F, 1.0f);
    Vector3 v = rb->velocity();
    rb->SetVelocity(Vector3(lerpedInput.x * baseForwardSpeed, v.y + gravity * dt,
                            lerpedInput.y * baseForwardSpeed));
    if (lerpedInput.magnitude() > STICK_DEAD) SetYaw(Heading(lerpedInput.x, lerpedInput.y));

    if (fallingHistory == FallingHistory::FromJump) {
        afterJumpTimer += dt;
        // Closes a quarter of the gap on each step: from -16 toward -30 the next value is -19.5.
        if (afterJumpTimer > jumpTime) gravity = gravity + (gravityFlight - gravity) * 0.25f;
    }
    // The first downward step marks the top of the arc for GetFallHeight; the flag keeps later
    // steps from moving it.
    if (currentState == MyState::Falling && rb->velocity().y < 0 && !fallHeightKnown) {
        fallHeight = rb->position().y;
        fallHeightKnown = true;
    }
    FallingSwitches();
}

void Character::FallingSwitches() {
    // The landing probe also covers this step's drop, and a landing puts the body on the ground
    // at rest: a fast fall would otherwise sink it into the floor, where the ground probes start
    // inside the floor and find no ground.
    Vector3 v = rb->velocity();
    const float drop = -v.y * engine::Time::fixedDeltaTime;
    // The sign test stops a jump that has just left the ground from landing at once. At 20 units
    // per second and a step of 0.02 s the probe depth is 0.4.
    if (HasGround(rb->position(), std::max(0.05f, drop)) && v.y < 0) {
        Vector3 p = rb->position();
        p.y = lastHitInfo.point.y;
        rb->SetPosition(p);
        rb->SetVelocity(Vector3(v.x, 0, v.z));
        // Must be read before SwitchState, which clears it. The landing without a roll leaves
        // crawling as it was, while the roll ends it.
        if (noRoll) {
            AnimSetTrigger(ANIMATOR_CRAWL);
            noRoll = false;
        } else {
            AnimSetTrigger(ANIMATOR_ROLL);
            crawling = false;
        }
        // The state changes before the event is raised, so listeners already find the character
        // Grounded.
        SwitchState(MyState::Grounded);
        if (onLand) onLand->Raise(this);
        GameEvents::Landed.Invoke(transform()->position());
    }
    // Both switches are tried in the same step.
    const Vector3 dir = Vector3(lerpedInput.x, 0, lerpedInput.y).normalized();
    const float length = 2.0f * wallFeel;
    const float d = GetWallDistance(rb->position(), dir, length);
    // The dot product is the perpendicular distance to the wall, not the one along the ray. With
    // wallFeel 0.5 a hit at 0.8 whose normal is 60 degrees off gives 0.4 and climbs, while a
    // head-on hit at 0.8 does not.
    if (d < length && Vector3::Dot(lastHitInfo.normal, -dir * d) < wallFeel) Climb();
}

void Character::Jump() {
    fallingHistory = FallingHistory::FromJump;
    afterJumpTimer = 0;
    AnimSetTrigger(ANIMATOR_JUMP);
    // Sent before the block below resets nextJumpStyle, which serves one jump only.
    AnimSetInteger(ANIMATOR_STYLE_N, nextJumpStyle);
    float h = jumpHeight, t = jumpTime;
    if (nextJumpStyle != 0) {
        h = nextJumpHeight;
        t = nextJumpTime;
        nextJumpStyle = 0;
    }
    Jump(h, t);
    // Clears a mark left from before, also when the jump began in the air and SwitchState had
    // nothing to change. Callers that want no roll set it afterward.
    noRoll = false;
}

void Character::Jump(float height, float time) {
    if (time <= 0) {
        kitbag::DLog::Error("a jump needs a duration above 0", this);
        return;
    }
    float velocity = 0;
    // The last argument is the gravity member itself, so the pull of this arc also applies in
    // later steps until something sets it again.
    GetJumpParams(height, time, velocity, gravity);
    SwitchState(MyState::Falling);
    GameEvents::Jumped.Invoke(transform()->position());
    Vector3 v = rb ? rb->velocity() : Vector3::zero;
    // Replaces the vertical speed instead of adding to it, so the jump reaches its height whatever
    // the body was doing before.
    if (rb) rb->SetVelocity(Vector3(v.x, velocity, v.z));
}

void Character::GoGroundedAnim() {
    if (currentState != MyState::Grounded) return;
    AnimSetTrigger(crawling ? ANIMATOR_CRAWL : ANIMATOR_RUN);
}

// --- ray casts ---

float Character::GetWallDistance(const Vector3& pos, const Vector3& dir, float length) {
    engine::RaycastHit hit;
    const bool found =
        kitbag::DDraw::Raycast(pos + Vector3(0, 0.1f, 0), dir, hit, length, groundMask.value);
    // Overwritten by every probe, hit or miss, and shared with HasGround, so callers have to read
    // it before the next probe. On a miss the distance returned is length, hence the callers' d <
    // length tests.
    lastHitInfo = hit;
    return found ? hit.distance : length;
}

bool Character::HasGround(const Vector3& pos, float depth) {
    engine::RaycastHit hit;
    // Starts 0.2 above pos so that feet resting on the floor do not begin inside it, and reaches
    // 0.02 beyond depth: a depth of 1.5 finds ground down to 1.52 below pos.
    const bool found = kitbag::DDraw::Raycast(pos + Vector3(0, 0.2f, 0), Vector3(0, -1, 0), hit,
                                              depth + 0.22f, groundMask.value);
    lastHitInfo = hit;
    return found;
}

Obstacle* Character::GetNearestObstacle(const Vector3& pos, const Vector3& dir, float depth,
                                        float& distance) {
    // A fixed buffer instead of a hit list: the probe runs every grounded step and must not
    // allocate.
    constexpr int MAX_HITS = 16;
    engine::RaycastHit hits[MAX_HITS];
    const int n =
        engine::Physics::RaycastNonAlloc(pos, dir, hits, MAX_HITS, depth, obstacleMask.value);
    Obstacle* best = nullptr;
    // With no match the distance stays at depth.
    distance = depth;
    for (int i = 0; i < n; ++i) {
        if (!hits[i].collider) continue;
        Obstacle* o = hits[i].collider->GetComponent<Obstacle>();
        // Obstacles that do not react to prediction are passed over, so they cannot mask one
        // behind them.
        if (!o || !o->activateOnRunPrediction) continue;
        // Compares distances explicitly, so the result does not depend on the order in which the
        // hits arrive.
        if (!best || hits[i].distance < distance) {
            best = o;
            distance = hits[i].distance;
        }
    }
    // Drawn like the other probes when the scene has debug drawing.
    if (kitbag::DDraw::instance())
        kitbag::DDraw::DrawLine(pos, pos + dir.normalized() * distance,
                                best ? engine::Color::red : engine::Color::green);
    return best;
}

// Extrapolates in a straight line without gravity. rb must exist, which FixedUpdate checks before
// any state update.
Vector3 Character::FuturePos(float timeForward, bool noFalling) const {
    Vector3 v = rb->velocity();
    if (noFalling) v.y = 0;
    return rb->position() + v * timeForward;
}

// --- states ---

void Character::SwitchState(MyState newState) {
    // Entering the current state again is ignored, so a jump in mid-air keeps its recorded fall
    // height and fires no entry effects.
    if (newState == currentState) return;
    SwitchOff(currentState);
    SwitchOn(newState);
    // Set after both hooks, so anything they call still sees the old state.
    currentState = newState;
    noRoll = false;
}

void Character::SwitchOn(MyState state) {
    switch (state) {
        case MyState::Grounded:
            if (dustEffect) dustEffect->Play();
            afterJumpTimer = 0;
            break;
        case MyState::Falling:
            AnimSetBool(ANIMATOR_FALLING, true);
            // Each fall measures its own height, starting from unknown.
            fallHeightKnown = false;
            fallHeight = 0;
            break;
        case MyState::WallRun:
            AnimSetTrigger(ANIMATOR_WALLRUN);
            AnimSetInteger(ANIMATOR_WALLRUN_N, wallRunSide);
            wallVerticalSpeed = 0;
            SetYaw(0);
            SetRoll(0);
            break;
        case MyState::Climbing:
            AnimSetTrigger(ANIMATOR_CLIMB);
            AnimSetBool(ANIMATOR_CLIMBING, true);
            climbing = true;
            // Turns to face into the wall: a normal along +x gives -90, which looks along -x.
            // wallNormal has to be set before the switch.
            SetYaw(wallNormal.x > 0.5f ? -90.0f : wallNormal.x < -0.5f ? 90.0f : 0.0f);
            break;
        case MyState::Hiding:
            noRotation = true;
            // Faces away from the wall, along its normal: (0, 0, -1) gives 180. noRotation is
            // cleared again by SwitchOff.
            SetYaw(Heading(wallNormal.x, wallNormal.z));
            AnimSetTrigger(ANIMATOR_COVERL);
            break;
    }
}

void Character::SwitchOff(MyState state) {
    switch (state) {
        case MyState::Grounded:
            if (dustEffect) dustEffect->Stop();
            break;
        case MyState::Falling:
            AnimSetBool(ANIMATOR_FALLING, false);
            fallingHistory = FallingHistory::Other;
            // Runs however the fall ends, so a killing jump that ends in a climb makes its noise
            // too.
            if (killingJump) {
                if (KillsManager* km = KillsManager::instance().Get()) km->SetLandingNoise();
                killingJump = false;
            }
            break;
        case MyState::WallRun:
            break;
        case MyState::Climbing:
            AnimSetBool(ANIMATOR_CLIMBING, false);
            climbing = false;
            SetRoll(0);
            break;
        case MyState::Hiding:
            noRotation = false;
            // Cover left the body facing away from the wall; this lets GroundedUpdate turn it back
            // gradually instead of in one step.
            smoothRotation = true;
            break;
    }
}

// --- death ---

bool Character::LevelIsPlayed() const {
    // A missing connector, end screen, controller or camera counts as the level being played, so
    // Death still works in a scene without them.
    if (UIConnector::instance()) {
        engine::Ref<UIEndNode> endNode = UIConnector::GetEndNode();
        if (endNode && endNode->IsShowing()) return false;
    }
    if (GameController* gc = GameController::instance().Get())
        if (gc->gameCamera && !gc->gameCamera->enabled()) return false;
    return true;
}

void Character::Death(const Vector3& impulse, bool noBlood) {
    // The flag makes death happen once, however many hits arrive in the same step.
    if (dead || !LevelIsPlayed()) return;
    dead = true;
    GameEvents::Died.Invoke(transform()->position());
    GameEvents::RagdollFell.Invoke(transform()->position());

    // The camera changes to the ragdoll root because the character's own transform no longer moves
    // with the body.
    if (CameraController2* cam = CameraController2::instance().Get())
        if (rootBone) cam->target = rootBone->transform();

    if (animator) animator->SetEnabled(false);
    // The pose is copied while the ragdoll is still waiting to be activated, so its bodies start
    // where the animation left the bones.
    PoseRagdoll();
    if (animatedBody) animatedBody->SetActive(false);
    if (rootBone) {
        rootBone->gameObject()->SetActive(true);
        // Read before rb is zeroed further down, or the ragdoll would lose the speed of the run.
        const Vector3 bodyVelocity = GetVelocity();
        Vector3 hitVelocity = impulse + Vector3(0, 5, 0);
        if (hitBone) hitBone->SetVelocity(hitVelocity);
        // The root gets the running speed on top of the hit. It is written after hitBone, so if
        // both are the same body this value stands.
        rootBone->SetVelocity(hitVelocity + bodyVelocity);
        rootBone->transform()->SetParent(nullptr, true);
    }

    // FixedUpdate checks this flag right after a fall death and leaves the step.
    SetEnabled(false);
    if (rb) rb->SetVelocity(Vector3::zero);
    // The time scale is global: this slows the whole game, and Death does not set it back.
    engine::Time::timeScale = 0.5f;

    if (UIConnector::instance())
        if (engine::Ref<UIDeathScreen> screen = UIConnector::GetDeathScreen()) screen->Appear();
    if (GameController* gc = GameController::instance().Get()) gc->ShakeDeath();

    if (!noBlood && bloodEffect) bloodEffect->Play();
}

// --- helpers ---

void Character::SetYaw(float yaw) {
    Vector3 e = transform()->eulerAngles();
    e.y = yaw;
    transform()->SetEulerAngles(e);
}

void Character::SetRoll(float roll) {
    Vector3 e = transform()->eulerAngles();
    e.z = roll;
    transform()->SetEulerAngles(e);
}

void Character::SetPitch(float pitch) {
    Vector3 e = transform()->eulerAngles();
    e.x = pitch;
    transform()->SetEulerAngles(e);
}

// Like the three helpers below it, this does nothing without an animator, so the state machine
// also runs on a body that has none.
void Character::AnimSetFloat(const char* name, float v) {
    if (animator) animator->SetFloat(name, v);
}
void Character::AnimSetInteger(const char* name, int v) {
    if (animator) animator->SetInteger(name, v);
}
void Character::AnimSetBool(const char* name, bool v) {
    if (animator) animator->SetBool(name, v);
}
void Character::AnimSetTrigger(const char* name) {
    if (animator) animator->SetTrigger(name);
}

void Character::Describe(engine::ClassBuilder<Character>& b) {
    b.Enum<MyState>({{"Grounded", MyState::Grounded},
                     {"Falling", MyState::Falling},
                     {"WallRun", MyState::WallRun},
                     {"Climbing", MyState::Climbing},
                     {"Hiding", MyState::Hiding}});
    b.Enum<FallingHistory>({{"FromJump", FallingHistory::FromJump},
                            {"FromJumppad", FallingHistory::FromJumppad},
                            {"Other", FallingHistory::Other}});
    b.Enum<TrickAnimation>({{"Jump", TrickAnimation::Jump},
                            {"Flip", TrickAnimation::Flip},
                            {"Vault", TrickAnimation::Vault}});
    b.Field("currentState", &Character::currentState);
    b.Field("fallingHistory", &Character::fallingHistory);
    b.Field("noRotation", &Character::noRotation);
    b.Field("smoothRotation", &Character::smoothRotation);
    b.Field("killingJump", &Character::killingJump);
    b.Field("climbAngShift", &Character::climbAngShift);
    b.Field("hitDelay", &Character::hitDelay);
    b.Field("hitImpulse", &Character::hitImpulse);
    b.Field("jumpHeight", &Character::jumpHeight);
    b.Field("jumpTime", &Character::jumpTime);
    b.Field("jumpPredictionTime", &Character::jumpPredictionTime);
    b.Field("wallJumpPredictionTime", &Character::wallJumpPredictionTime);
    b.Field("obstaclePredictionTime", &Character::obstaclePredictionTime);
    b.Field("climbSpeed", &Character::climbSpeed);
    b.Field("hangHeight", &Character::hangHeight);
    b.Field("wallFeel", &Character::wallFeel);
    b.Field("gravityFlight", &Character::gravityFlight);
    b.Field("hangShift", &Character::hangShift);
    b.Field("baseForwardSpeed", &Character::baseForwardSpeed);
    b.Field("wallSlideSpeed", &Character::wallSlideSpeed);
    b.Field("crawlingSlownessK", &Character::crawlingSlownessK);
    b.Field("nextJumpStyle", &Character::nextJumpStyle);
    b.Field("nextJumpHeight", &Character::nextJumpHeight);
    b.Field("nextJumpTime", &Character::nextJumpTime);
    b.Field("animator", &Character::animator);
    b.Field("inputMovement", &Character::inputMovement);
    b.Field("speedK", &Character::speedK);
    b.Field("groundMask", &Character::groundMask);
    b.Field("obstacleMask", &Character::obstacleMask);
    b.Field("dustEffect", &Character::dustEffect);
    b.Field("shootParticles", &Character::shootParticles);
    b.Field("onLand", &Character::onLand);
    b.Field("climbClip", &Character::climbClip);
    b.Field("rootBone", &Character::rootBone);
    b.Field("bloodEffect", &Character::bloodEffect);
    b.Field("hitBone", &Character::hitBone);
    b.Field("aimer", &Character::aimer);
    b.Field("smoothSpeed", &Character::smoothSpeed);
    b.Field("runAngShift", &Character::runAngShift);
    b.Field("wallJumpHeight", &Character::wallJumpHeight);
    b.Field("wallJumpTime", &Character::wallJumpTime);
    b.Field("speedTime", &Character::speedTime);
    b.Field("wallJumpoffIgnoreTime", &Character::wallJumpoffIgnoreTime);
    b.Field("wallForwardSpeed", &Character::wallForwardSpeed);
    b.Field("wallAscendanceAcc", &Character::wallAscendanceAcc);
    b.Field("animatedBody", &Character::animatedBody);
    b.Field("ragdollBones", &Character::ragdollBones);
    b.Method("ClimbedUp", &Character::ClimbedUp);
    b.Method("Climb", &Character::Climb);
    b.Method("DoHit", &Character::DoHit);
    b.Method("DisableAim", &Character::DisableAim);
    b.Method("Shoot", &Character::Shoot);
    b.Method("KillingJump", &Character::KillingJump);
    b.Method("Stop", &Character::Stop);
    b.Method("Crawl", &Character::Crawl);
    b.Method("SetTrigger", &Character::SetTrigger);
}

// An entry with either side empty is skipped by PoseRagdoll, which leaves that body where it was.
void Character::RagdollBone::Describe(engine::ClassBuilder<RagdollBone>& b) {
    b.Field("bone", &RagdollBone::bone).Field("body", &RagdollBone::body);
}

HUSHRUN_REGISTER_TYPE(Character)

}  // namespace game
