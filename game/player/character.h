// Character: the player's runner. It reads the shared stick and speed factor, drives its physics
// body by setting the velocity every physics step, and runs a five-state machine (ground, air,
// wall run, climbing, cover) that decides by itself when to jump, climb, hide or trigger an
// obstacle. Climbing and cover live in character_walls.cpp; the rest in character.cpp.
//
// Choices of ours:
// - A stick of (about) zero length keeps the current heading instead of turning to face +x.
// - The unknown fall height is its own flag (fallHeightKnown), so a fall that starts below
//   height 0 is recorded once at its apex like any other.
// - Death happens once per attempt: a second call, or one after the level stopped being played
//   (the results screen is showing or the game camera is disabled), changes nothing.
// - Eased turning ends when the wrapped angle between old and new yaw is under 5 degrees.
// - `climbClip` names the climb-over clip (clips are controller data, not scene objects).
// - `animatedBody`, when set, is hidden at death so only the ragdoll is seen.
#pragma once

#include <string>
#include <vector>

#include "engine/animation/aim_ik.h"
#include "engine/animation/animator.h"
#include "engine/core/class_description.h"
#include "engine/core/component.h"
#include "engine/core/layers.h"
#include "engine/core/object.h"
#include "engine/core/quaternion.h"
#include "engine/core/transform.h"
#include "engine/core/vector2.h"
#include "engine/core/vector3.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_system.h"
#include "game/player/animator_parameter_check.h"
#include "kitbag/triggers/simple_trigger.h"
#include "kitbag/variables/float_reference.h"
#include "kitbag/variables/vector2_reference.h"

namespace game {

class Enemy;
class Obstacle;

class Character : public engine::Behaviour {
    HUSHRUN_TYPE(Character, engine::Behaviour)

public:
    // The numbers are stored in authored obstacle data: never renumber.
    enum class MyState : int32_t {
        Grounded = 0,
        Falling = 1,
        WallRun = 2,
        Climbing = 3,
        Hiding = 4,
    };
    enum class FallingHistory : int32_t {
        FromJump = 0,
        FromJumppad = 1,
        Other = 2,
    };
    enum class TrickAnimation : int32_t {
        Jump = 0,
        Flip = 1,
        Vault = 2,
    };

    // --- authored, in this order ---
    MyState currentState = MyState::Grounded;
    FallingHistory fallingHistory = FallingHistory::FromJump;
    bool noRotation = false;       // no turning on the ground (set while hiding)
    bool smoothRotation = false;   // grounded turning eases toward the stick (set leaving cover)
    bool killingJump = false;      // leaving the air then makes a landing noise
    float climbAngShift = 30;      // roll, degrees per unit of sideways climbing input
    float hitDelay = 0;            // the strike's reach as time, seconds (kills manager)
    float hitImpulse = 0;          // impulse given to a struck enemy (kills manager)
    float jumpHeight = 0;          // apex height of an ordinary jump, world units
    float jumpTime = 0;            // total time of an ordinary jump, seconds
    float jumpPredictionTime = 0;  // look-ahead of the edge test, seconds
    float wallJumpPredictionTime = 0;  // look-ahead of the wall test, seconds
    float obstaclePredictionTime = 0;  // look-ahead of the obstacle probe, seconds
    float climbSpeed = 0;              // world units per second
    float hangHeight = 0;              // height of the top-of-wall probe above the body
    float wallFeel = 0;                // distance at which a wall ahead is felt
    float gravityFlight = 0;           // gravity a long ordinary jump eases toward
    engine::Vector3 hangShift;         // climb-over offset: y up, z into the wall
    float baseForwardSpeed = 0;        // run speed at full stick and speed factor 1
    float wallSlideSpeed = 0;          // sliding speed along cover
    float crawlingSlownessK = 0;       // speed multiplier while crawling
    int32_t nextJumpStyle = 0;         // style of the next jump; 0 is an ordinary one
    float nextJumpHeight = 0;          // used when nextJumpStyle is not 0
    float nextJumpTime = 0;
    engine::Ref<engine::Animator> animator;
    kitbag::Vector2Reference inputMovement;          // the stick (controls write it)
    kitbag::FloatReference speedK;                   // the speed factor 0..1 (controls write it)
    engine::LayerMask groundMask;                    // ground and walls
    engine::LayerMask obstacleMask;                  // obstacles, for the probe
    engine::Ref<engine::ParticleSystem> dustEffect;  // runs while grounded
    engine::Ref<engine::ParticleSystem> shootParticles;  // Shoot()
    engine::Ref<kitbag::SimpleTrigger> onLand;           // raised on every landing
    std::string climbClip;                               // name of the climb-over clip
    engine::Ref<engine::Rigidbody> rootBone;  // ragdoll root; its object is inactive until death
    engine::Ref<engine::ParticleSystem> bloodEffect;
    engine::Ref<engine::Rigidbody> hitBone;  // what enemies aim at; takes the death impulse
    engine::Ref<engine::AimIK> aimer;
    // Authored but read by nothing (kept so authored data keeps its shape).
    float smoothSpeed = 0;
    float runAngShift = 20;
    float wallJumpHeight = 0;
    float wallJumpTime = 0;
    float speedTime = 0;
    float wallJumpoffIgnoreTime = 0;
    float wallForwardSpeed = 0;
    float wallAscendanceAcc = 0;
    // The animated body's visuals, hidden when the ragdoll takes over (may be empty).
    engine::Ref<engine::GameObject> animatedBody;
    // An animated bone and the ragdoll body that stands for it.
    struct RagdollBone {
        engine::Ref<engine::Transform> bone;
        engine::Ref<engine::Rigidbody> body;
        static void Describe(engine::ClassBuilder<RagdollBone>& b);
    };
    // At death each body takes its bone's last pose, so the ragdoll starts where the body was
    // (parents before children: the root bone first).
    std::vector<RagdollBone> ragdollBones;

    // --- run time ---
    bool crawling = false;
    engine::Vector2 lerpedInput;  // the stick sampled at the start of the step
    float afterJumpTimer = 0;     // seconds since the last ordinary jump
    float gravity = -15;          // added to the vertical velocity every step; jumps replace it
    engine::Ref<engine::Rigidbody> rb;
    bool climbing = true;  // actively climbing (false while hanging for the climb-over)
    bool noRoll = false;   // the next landing becomes a crawl
    float fallHeight = 0;  // where the current fall began; valid only when fallHeightKnown
    bool fallHeightKnown = false;
    engine::Vector3 wallNormal;
    engine::Vector3 horVelocity;
    engine::RaycastHit lastHitInfo;
    int32_t wallRunSide = 0;
    float wallVerticalSpeed = 0;
    float wallJumpOffTimer = 0;
    bool dead = false;  // Death has run in this attempt

    float BaseForwardSpeed() const { return baseForwardSpeed; }
    MyState CurrentState() const { return currentState; }
    // The body's velocity (zero without a body).
    engine::Vector3 GetVelocity() const;
    // Distance along dir (from pos + 0.1 up) to the ground mask, or `length` when nothing is
    // there; the hit goes to lastHitInfo.
    float GetWallDistance(const engine::Vector3& pos, const engine::Vector3& dir, float length);
    // Whether there is ground below pos (from pos + 0.2 up, down depth + 0.22); the hit goes to
    // lastHitInfo.
    bool HasGround(const engine::Vector3& pos, float depth);
    // Height lost since the top of the current flight (0 before the top is known).
    float GetFallHeight() const;
    // The launch velocity 4h / t and gravity -8h / t^2 of a jump of apex h lasting t.
    void GetJumpParams(float height, float time, float& velocity, float& gravity) const;
    // A launch by an obstacle or jump pad (fires no animator trigger).
    void JumpUp(float height, float time, bool increaseJump);
    void SetTrick(TrickAnimation animation);
    void SetTrigger(const std::string& trigName);
    void SwitchState(MyState newState);
    // Starts a climb from lastHitInfo, or refuses a wall that faces +z.
    void Climb();
    // The climb-over's end: called by the climb-over clip's event.
    void ClimbedUp();
    void Death(const engine::Vector3& impulse, bool noBlood);
    void DoHit();
    void Crawl(bool activate);
    void SetTarget(Enemy* tar);
    void DisableAim();
    void Shoot();
    void KillingJump();
    void Stop();

    void Start() override;
    void FixedUpdate() override;

    // Every animator parameter the character sets, with its kind (the validator checks
    // authored animators against it).
    using AnimatorParameterUse = game::AnimatorParameterUse;
    static const AnimatorParameterUse* AnimatorParameters(int& count);

    static void Describe(engine::ClassBuilder<Character>& b);

private:
    static constexpr const char* ANIMATOR_SPEED_F = "Speed";
    static constexpr const char* ANIMATOR_JUMP = "Jumped";
    static constexpr const char* ANIMATOR_STYLE_N = "Jump Style";
    static constexpr const char* ANIMATOR_ROLL = "Landed";
    static constexpr const char* ANIMATOR_CRAWL = "Crawl";
    static constexpr const char* ANIMATOR_RUN = "Run";
    static constexpr const char* ANIMATOR_FALLING = "Flying";
    static constexpr const char* ANIMATOR_CLIMB = "Climb";
    static constexpr const char* ANIMATOR_CLIMBING = "Climbing";
    static constexpr const char* ANIMATOR_COVERL = "Cover L";
    static constexpr const char* ANIMATOR_COVER_BOOL = "Cover Left";
    static constexpr const char* ANIMATOR_HIT = "Hit";
    static constexpr const char* ANIMATOR_HIT_N = "Hit Style";
    static constexpr const char* ANIMATOR_AIM = "Aim";
    static constexpr const char* ANIMATOR_NOAIM = "No aim";
    static constexpr const char* ANIMATOR_WALLRUN = "WallRun Trig";
    static constexpr const char* ANIMATOR_WALLRUN_N = "WallRun Side";
    static constexpr const char* ANIMATOR_COVERR = "Cover R";
    static constexpr const char* NOJUMPING_LAYER = "GroundWithoutJumping";

    void Jump();
    void Jump(float height, float time);
    void GoGroundedAnim();
    void StateUpdate(float dt);
    void GroundedUpdate(float dt);
    void GroundedSwitches();
    void FallingUpdate(float dt);
    void FallingSwitches();
    void ClimbingUpdate(float dt);
    void ClimbingSwitches();
    void HidingUpdate(float dt);
    void WallHide();
    float MoveAlongWall(float delta, float speed);
    Obstacle* GetNearestObstacle(const engine::Vector3& pos, const engine::Vector3& dir,
                                 float depth, float& distance);
    engine::Vector3 FuturePos(float timeForward, bool noFalling) const;
    void SwitchOn(MyState state);
    void SwitchOff(MyState state);
    // Whether the level is still being played (no results screen, game camera enabled).
    bool LevelIsPlayed() const;
    void SetYaw(float yaw);
    void SetRoll(float roll);
    void SetPitch(float pitch);
    void AnimSetFloat(const char* name, float v);
    void AnimSetInteger(const char* name, int v);
    void AnimSetBool(const char* name, bool v);
    void AnimSetTrigger(const char* name);

    // Puts the ragdoll bodies in the animated pose (before they enter the world).
    void PoseRagdoll();

    int groundLayerWithoutJumping_ = -1;
    // Each body's rest pose in its bone's frame, taken at start.
    struct BoneOffset {
        engine::Vector3 position;
        engine::Quaternion rotation;
    };
    std::vector<BoneOffset> ragdollOffsets_;
};

}  // namespace game
