// Enemy: an armed guard. It stands and turns (Rotational) or walks its route (Patrol), tests
// every frame whether it sees the character (range, height, angle, walls), notices, aims and
// shoots it; it hears the kills manager's noises and turns to them for a while; a strike turns it
// into a ragdoll that drops its weapon and scatters coins. Its cone, laser and see-through
// silhouette show what it is doing.
//
// Choices of ours:
// - Every yaw rotation goes through one slot: a new one stops the one running. A listening
//   turn-back that is stopped that way ends the listening (otherwise the guard would stay deaf to
//   its own style logic for good).
// - No shot at a dead character or once the level is no longer played (results screen up, game
//   camera off): such a character is not seen at all.
// - A dead guard (component disabled) ignores noises: turning it would turn its ragdoll.
// - An out-of-range AI or rotation style, or a route of fewer than two points, makes the guard
//   stand: it still looks, notices and shoots, but neither walks nor turns (the validator reports
//   such content).
// - `animatedBody`, when set, is hidden at death so only the ragdoll is seen.
// - `hearingMark`, when set, is shown only on a guard that hears (so the player can plan the
//   order of strikes), pulses when a noise reaches the guard, and is hidden at death.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/animation/aim_ik.h"
#include "engine/animation/animator.h"
#include "engine/core/class_description.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/layers.h"
#include "engine/core/object.h"
#include "engine/core/vector3.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/material.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/tween/tween.h"
#include "game/enemies/wayobject.h"
#include "game/player/animator_parameter_check.h"

namespace engine {
class GameObject;
class MeshRenderer;
}  // namespace engine

namespace game {

class FieldOfView;

class Enemy : public Wayobject {
    HUSHRUN_TYPE(Enemy, Wayobject)

public:
    // The numbers are authored: never renumber.
    enum class AIStyle : int32_t { Rotational = 0, Patrol = 1 };
    enum class RotationStyle : int32_t {
        LeftRight = 0,
        RightLeft = 1,
        RightRight = 2,
        LeftLeft = 3,
        Random = 4,
    };

    // --- authored ---
    AIStyle aiStyle = AIStyle::Rotational;
    float visionAng = 0;       // full opening of the sight cone, degrees
    float visionDistance = 0;  // twice the sight range (the range is half of it, horizontally)
    float lookTime = 0;        // rotational: seconds between turns
    float timeOffset = 0;      // rotational: delays the first turn, seconds
    engine::Ref<engine::GameObject> points;  // patrol: its children, in order
    float wait1 = 0;                         // patrol: wait at an intermediate point, seconds
    float wait2 = 0;                         // patrol: wait at an end point, seconds
    float walkSpeed = 0;                     // patrol: units per second
    bool cycled = false;                     // patrol: a loop, else back and forth
    RotationStyle rotationStyle = RotationStyle::RightLeft;
    float rotationTime = 0;  // seconds of a turn; also sets the patrol turn speed
    float fireDelay = 0.5f;  // aiming seconds before the shot
    float killImpulse = 5;   // the shot's push on the character
    bool canHear = false;
    float hearingRange = 0;  // horizontal, units
    float hearingTime = 0;   // seconds it faces a noise
    int32_t coinsAmound = 0;
    float moneySpread = 0.5f;  // speed scale of the dropped coins
    engine::LayerMask wallsMask;
    engine::LayerMask laserMask;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Rigidbody> rootBone;  // ragdoll root; its object is inactive until death
    // The ragdoll bone that takes head hits, and that the character aims at.
    engine::Ref<engine::Rigidbody> hitBone;
    engine::Ref<engine::Rigidbody> weapon;  // parented to the hand until death
    std::shared_ptr<engine::Material> calm;
    std::shared_ptr<engine::Material> aggro;
    engine::Ref<FieldOfView> cone;
    std::shared_ptr<engine::Material> silhouette;  // the third material while the player is near
    engine::Ref<engine::Renderer> charRenderer;
    engine::Ref<engine::Renderer> charGunRenderer;
    engine::Ref<engine::ParticleSystem> shootEffect;
    engine::Ref<engine::ParticleSystem> bloodEffect;
    engine::Ref<engine::AimIK> aimer;
    engine::Ref<engine::Transform> laser;          // a unit beam along its local -y
    engine::Ref<engine::GameObject> coin;          // the coin template
    engine::Ref<engine::GameObject> animatedBody;  // hidden at death (may be empty)
    engine::Ref<engine::GameObject> hearingMark;   // look only: shown while canHear (may be empty)

    // --- run time ---
    bool ready = true;
    bool Standing() const { return standing_; }
    engine::Ref<engine::Renderer> coneRenderer;
    engine::Ref<engine::Rigidbody> rb;
    float rotationTimer = 0;
    float patrolRotationSpeed = 0;  // degrees per second
    int k = 0;                      // which half-turn the rotational guard is in
    float ang0 = 0;
    float animRotationTimeReference = 2;
    float prefire = 0;
    float reactTimer = 0;
    bool targeted = false;
    bool shooted = false;
    bool aimed = false;
    int nPatrolPoint = -1;
    engine::Ref<engine::Transform> patrolPoint;
    engine::Ref<engine::Transform> patrolPointPrev;
    bool patrolReversed = false;
    bool endpoint = false;
    float waitTimer = 0;
    float waitTime = 0;
    bool interrupted = false;
    bool heardPlayer = false;
    float heardTimer = 0;
    float heardTarAng = 0;
    float prevAng = 0;

    static constexpr float maxUpShootAng = 40;
    static constexpr float HEARD_PULSE = 0.35f;      // the mark's pulse, a share of its scale
    static constexpr float HEARD_PULSE_TIME = 0.6f;  // seconds

    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

    void OnNoiseHear(const engine::Vector3& noisePos);
    // Kills the guard: ragdoll, weapon, coins.
    void EnableRagdoll(const engine::Vector3& impulse, bool head);
    // Makes up front what the death switches on, so that a strike creates nothing: the coins,
    // made once and kept asleep, and the physics of the ragdoll and coins, built while `awake`
    // switches them on for a moment (the level's start does it for every guard at once, then
    // lets physics build, then puts them back to sleep).
    void PrepareDeath(bool awake);
    // The next turn of a rotational guard comes 0.8 s from now.
    void ForceRotate();
    // A turn animation ended (its end event).
    void Rotated();
    // The sight test (it also swaps the cone's material).
    bool CanSee();
    // Whether the authored styles are in range and a patrol has a route of two points or more.
    bool HasValidStyle() const;

    // Every animator parameter the guard sets, with its kind (the validator checks authored
    // animators against it).
    using AnimatorParameterUse = game::AnimatorParameterUse;
    static const AnimatorParameterUse* AnimatorParameters(int& count);

    static void Describe(engine::ClassBuilder<Enemy>& b);

private:
    static constexpr const char* ANIMATOR_AIM = "Aiming";
    static constexpr const char* ANIMATOR_NOAIM = "NoAiming";
    static constexpr const char* ANIMATOR_SHOOT = "Fire";
    static constexpr const char* ANIMATOR_ROTATEL = "Rotate L";
    static constexpr const char* ANIMATOR_ROTATER = "Rotate R";
    static constexpr const char* ANIMATOR_WALKING = "Walking";
    static constexpr const char* ANIMATOR_IDLE = "Go Idle";

    void RotationStep(float dt);
    void TurnAround();
    void PatrolStep(float dt);
    void PointReached();
    void SetRotations(bool restart);
    void TargetTo(const engine::Vector3& position, bool instant);
    // Starts a yaw rotation in the one slot (stopping the one running).
    void RotateYaw(float yaw, float duration, float delay, std::function<void()> done);
    void StopRotation();
    void SetYaw(float yaw);
    float Yaw() const;
    void SetVelocity(const engine::Vector3& v);
    void SilhouetteUpdate();
    void SetConeMaterial(const std::shared_ptr<engine::Material>& m);
    void LaserUpdate();
    void DropWeapon();
    void EnableWeaponCollider();
    void SpawnCoins();
    bool LevelIsPlayed() const;
    void AnimTrigger(const char* name);
    void AnimBool(const char* name, bool v);
    int RouteLength() const;

    bool standing_ = true;
    engine::TweenHandle rotation_;
    engine::TweenHandle facing_;  // an end point's own facing, beside the turn to the next point
    bool rotationEndsListening_ = false;
    bool subscribed_ = false;
    engine::ListenerId noiseListener_{};
    std::vector<engine::Ref<engine::GameObject>> coins_;  // asleep until the death drops them
    bool ragdollWarming_ = false;                         // switched on by PrepareDeath(true)
};

}  // namespace game
