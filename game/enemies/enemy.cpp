// Enemy: start, the per-frame decision (style logic, sight, aiming, the shot), hearing, the
// rotational and patrol styles, laser and silhouette upkeep, and death.
#include "game/enemies/enemy.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/instantiate.h"
#include "engine/core/mathf.h"
#include "engine/core/quaternion.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_fields.h"
#include "game/enemies/field_of_view.h"
#include "game/enemies/kills_manager.h"
#include "game/flow/game_controller.h"
#include "game/flow/ui_connector.h"
#include "game/player/camera_controller2.h"
#include "game/player/character.h"
#include "game/ui/ui_end_node.h"
#include "kitbag/runtime/singleton_timer.h"
#include "kitbag/utils/d_log.h"
#include "game/feedback/game_events.h"

namespace game {

using engine::Vector3;

namespace {

// Runs a guard that turns on the spot or walks a route, looks for the player, shoots him and
// finally falls as a ragdoll. Update is the hub: it runs the style step while nothing is targeted,
// then lets CanSee choose between giving up the target and counting towards the shot. Noise comes
// in through OnNoiseHear and shares TargetTo with sight. Scripted turns go through the handles
// rotation_ and facing_, so a new turn first ends the old one with StopRotation. EnableRagdoll
// disables the component, which other methods read as dead.
Character* Player() {
    GameController* gc = GameController::instance().Get();
    return gc ? gc->player.Get() : nullptr;
}

// Heading in degrees about the vertical, with +z as zero: an offset of (1, 0, 0) gives 90 and (0,
// 0, 1) gives 0. Height plays no part.
float YawOf(const Vector3& offset) {
    return std::atan2(offset.x, offset.z) * engine::Mathf::Rad2Deg;
}

Vector3 Flat(const Vector3& v) {
    return {v.x, 0, v.z};
}

}  // namespace

// --- start ---

void Enemy::Start() {
    ready = true;
    ang0 = Yaw();
    // A positive offset pushes the timer back, so the first turn comes that many seconds later and
    // guards with equal lookTime can turn out of step.
    rotationTimer -= timeOffset;
    standing_ = true;
    // Degrees per second, from a half turn taking rotationTime: 0.5 s gives 360. Without a
    // rotation time the huge value makes turns practically instant and avoids a division by zero.
    patrolRotationSpeed = rotationTime > 0 ? 180.0f / rotationTime : 1e6f;
    rb = GetComponent<engine::Rigidbody>();
    // Room for the silhouette in each material list now: it comes and goes in play as the
    // runner nears, and must not grow the list then.
    for (engine::Renderer* r : {charRenderer.Get(), charGunRenderer.Get()})
        if (r && silhouette) r->ReserveSharedMaterials(3);

    if (FieldOfView* fov = cone.Get()) {
        coneRenderer = fov->GetComponent<engine::Renderer>();
        // visionDistance is the full width of the circle, so 10 gives a radius of 5. CanSee halves
        // it in the same way; change both together or the cone shown will not match what the guard
        // sees.
        fov->viewRadius = visionDistance * 0.5f;
        fov->viewAngle = visionAng;
        fov->Init();
    }
    if (aiStyle == AIStyle::Patrol && HasValidStyle()) {
        // Starting before the first point lets PointReached do the set-up: going forward, -1 steps
        // to 0, does not count as an endpoint, and wait1 applies.
        nPatrolPoint = -1;
        PointReached();
    }
    if (KillsManager* km = KillsManager::instance().Get()) {
        noiseListener_ = km->onNoise.AddListener([this](const Vector3& p) { OnNoiseHear(p); });
        subscribed_ = true;
    }
    // Patrol guards are moved by the velocity set in PatrolStep, so the animation must not move
    // them as well.
    if (aiStyle == AIStyle::Patrol && animator) animator->applyRootMotion = false;
    if (hearingMark) hearingMark->SetActive(canHear);
    SilhouetteUpdate();
}

void Enemy::OnDestroy() {
    // Running turns act on this transform and may hold a callback that captures this, so they end
    // before the object goes.
    StopRotation();
    if (hearingMark) engine::Tweens::Kill(hearingMark->transform());
    if (subscribed_) {
        if (KillsManager* km = KillsManager::instance().Get())
            km->onNoise.RemoveListener(noiseListener_);
        subscribed_ = false;
    }
}

// Guards against authored numbers outside the enums. The minimum of two route points also matters
// to PointReached, where last - 1 would otherwise fall below zero.
bool Enemy::HasValidStyle() const {
    const auto ai = static_cast<int32_t>(aiStyle);
    const auto rot = static_cast<int32_t>(rotationStyle);
    if (ai < 0 || ai > 1 || rot < 0 || rot > 4) return false;
    return aiStyle != AIStyle::Patrol || RouteLength() >= 2;
}

int Enemy::RouteLength() const {
    return points ? points->transform()->childCount() : 0;
}

// --- the per-frame decision ---

void Enemy::Update() {
    GameController* gc = GameController::instance().Get();
    if (!gc || !gc->gameStarted) return;
    const float dt = engine::Time::deltaTime;
    // After the shot the guard makes no more decisions; this branch returns before any style step
    // or sight test.
    if (shooted) {
        prefire += dt;
        return;
    }
    // ready is false while a turn animation plays, which holds back both the style steps and the
    // listening timer until Rotated is called.
    if (!targeted && ready) {
        if (heardPlayer) {
            heardTimer += dt;
            if (heardTimer > hearingTime) {
                // heardPlayer stays true until the turn back ends, so this branch keeps running.
                // The large negative value keeps the timer from starting that turn again every
                // frame.
                heardTimer = -10000;
                RotateYaw(prevAng, 0.5f, 0, [this] { heardPlayer = false; });
                // Set after RotateYaw, because the StopRotation inside it clears this flag.
                rotationEndsListening_ = true;
            }
        } else if (HasValidStyle()) {
            if (aiStyle == AIStyle::Patrol)
                PatrolStep(dt);
            else
                RotationStep(dt);
        }
    }

    Character* player = Player();
    if (!CanSee()) {
        if (targeted) {
            AnimTrigger(ANIMATOR_NOAIM);
            if (aimer) aimer->SetEnabled(false);
            // prevAng was stored by TargetTo when the target was taken, so the guard turns back to
            // where it was facing before.
            RotateYaw(prevAng, 0.5f, 0, nullptr);
            prefire = 0;
            // Sight may have cut a turn animation short, in which case Rotated might not come;
            // without this the style steps could stay blocked.
            ready = true;
        }
        targeted = false;
        reactTimer = 0;
        return;
    }
    if (!targeted) {
        reactTimer += dt;
        // Sight must last a third of fireDelay before the guard reacts, and losing it resets the
        // count. With fireDelay 1 he aims after about 0.33 s and fires about 1 s later. Until then
        // the style step goes on.
        if (reactTimer < fireDelay * 0.33f) return;
        AnimTrigger(ANIMATOR_AIM);
        GameEvents::GuardAlerted.Invoke(transform()->position());
        StopRotation();
        // Tells PatrolStep to build the turn towards its point anew, since the one in progress has
        // just been stopped.
        interrupted = true;
        TargetTo(player->transform()->position(), true);
    }
    SetYaw(YawOf(player->transform()->position() - transform()->position()));
    if (!aimed && prefire > 0.2f) {
        if (aimer) {
            aimer->target = player->hitBone ? player->hitBone->transform() : player->transform();
            aimer->SetEnabled(true);
        }
        aimed = true;
    }
    targeted = true;
    SetVelocity(Vector3::zero);
    prefire += dt;
    if (prefire > fireDelay) {
        AnimTrigger(ANIMATOR_SHOOT);
        GameEvents::Shot.Invoke(transform()->position());
        // The push is level and points from guard to player, so its strength is killImpulse
        // whatever their distance or difference in height.
        const Vector3 dir =
            Flat(player->transform()->position() - transform()->position()).normalized();
        player->Death(dir * killImpulse, false);
        if (shootEffect) shootEffect->Play();
        prefire = 0;
        shooted = true;
        if (animator) animator->applyRootMotion = false;
    }
}

// False while the end screen shows or the game camera is switched off. A missing connector, end
// node, controller or camera does not count against it, so such scenes are treated as being
// played.
bool Enemy::LevelIsPlayed() const {
    if (UIConnector::instance()) {
        engine::Ref<UIEndNode> endNode = UIConnector::GetEndNode();
        if (endNode && endNode->IsShowing()) return false;
    }
    if (GameController* gc = GameController::instance().Get())
        if (gc->gameCamera && !gc->gameCamera->enabled()) return false;
    return true;
}

void Enemy::SetConeMaterial(const std::shared_ptr<engine::Material>& m) {
    // Only on a change: replacing the array every frame would allocate.
    if (coneRenderer && coneRenderer->sharedMaterial() != m) coneRenderer->SetSharedMaterial(m);
}

// The cone is set to calm first and to aggro only when every test has passed, so each early return
// leaves the calm look. The plain distance and angle tests come before the raycast, which is the
// costlier one.
bool Enemy::CanSee() {
    SetConeMaterial(calm);
    Character* player = Player();
    // A dead character, or one whose level is over, is no target.
    if (!player || player->dead || !LevelIsPlayed()) return false;
    const Vector3 from = transform()->position();
    const Vector3 offset = player->transform()->position() - from;
    const Vector3 flat = Flat(offset);
    if (flat.magnitude() > visionDistance * 0.5f) return false;
    // Limits only how steeply he looks up: a level offset gives 0, one 30 degrees off the vertical
    // gives 60, and a player below gives a negative number, which passes.
    if (90.0f - Vector3::Angle(offset, Vector3::up) > maxUpShootAng) return false;
    // visionAng is the whole opening, so 90 allows 45 degrees to either side.
    if (Vector3::Angle(flat, Flat(transform()->forward())) > visionAng * 0.5f) return false;
    engine::RaycastHit hit;
    // The ray runs level, a quarter unit above the guard's origin, and any hit on wallsMask along
    // it hides the player.
    if (engine::Physics::Raycast(from + Vector3(0, 0.25f, 0), flat.normalized(), hit,
                                 offset.magnitude(), wallsMask))
        return false;
    SetConeMaterial(aggro);
    return true;
}

void Enemy::TargetTo(const Vector3& position, bool instant) {
    heardTarAng = YawOf(position - transform()->position());
    // Must be taken before the yaw changes below. A rotational guard returns to its nominal
    // facing, not to wherever a half-finished turn left it: ang0 90 with k 1 gives 270. A patrol
    // guard has no such facing and keeps its present yaw.
    prevAng = aiStyle == AIStyle::Patrol ? Yaw() : ang0 + static_cast<float>(k) * 180.0f;
    StopRotation();
    if (instant)
        SetYaw(heardTarAng);
    else
        RotateYaw(heardTarAng, 0.25f, 0, nullptr);
    AnimBool(ANIMATOR_WALKING, false);
    AnimTrigger(ANIMATOR_IDLE);
    SetVelocity(Vector3::zero);
}

// Reacts to noises closer than hearingRange, measured on the ground plane so that height does not
// count. The timer restarts at zero, so a second noise during the wait makes the guard listen for
// the full hearingTime again.
void Enemy::OnNoiseHear(const Vector3& noisePos) {
    if (!enabled()) return;  // dead
    if (!canHear) return;
    if (Flat(noisePos - transform()->position()).magnitude() >= hearingRange) return;
    heardPlayer = true;
    heardTimer = 0;
    TargetTo(noisePos, false);
    if (hearingMark) {
        // A fresh pulse each noise: the last one's scale is put back first.
        engine::Transform* mark = hearingMark->transform();
        engine::Tweens::Kill(mark, true);
        engine::Tweens::PunchScale(mark, mark->localScale() * HEARD_PULSE, HEARD_PULSE_TIME, 4,
                                   0.5f);
    }
    kitbag::DLog::Log("I CAN HEAR YOU!", kitbag::DLog::Level::Normal, nullptr, "");
}

void Enemy::ForceRotate() {
    // Leaves 0.8 s until the next turn: with lookTime 3 the timer jumps to 2.2. Only RotationStep
    // reads this timer, so a patrol guard is not affected.
    rotationTimer = lookTime - 0.8f;
}

// Ends the pause that TurnAround began. If it is not called, Update runs no further style step
// until losing a target sets ready again.
void Enemy::Rotated() {
    ready = true;
}

// --- rotational ---

void Enemy::RotationStep(float dt) {
    rotationTimer += dt;
    // Puts back the normal speed once the turn's time has passed, since TurnAround changes the
    // speed of the whole animator and not just of one clip.
    if (rotationTimer > rotationTime && animator) animator->speed = 1;
    if (rotationTimer > lookTime) {
        TurnAround();
        rotationTimer = 0;
    }
}

// Starts a half turn by trigger only; the yaw is not written here. k flips between 0 and 1 and
// records which of the two facings is current, which TargetTo relies on.
void Enemy::TurnAround() {
    ready = false;
    k = 1 - k;
    // Scales the clip to last rotationTime: a reference of 1 s and a rotationTime of 0.5 play it
    // at double speed.
    if (animator && rotationTime > 0) animator->speed = animRotationTimeReference / rotationTime;
    const char* trig = ANIMATOR_ROTATER;
    switch (rotationStyle) {
        case RotationStyle::LeftRight:
            // k has already been flipped, so it names the facing being turned to; the two
            // directions alternate and the guard swings back the way he came.
            trig = k == 1 ? ANIMATOR_ROTATER : ANIMATOR_ROTATEL;
            break;
        case RotationStyle::RightLeft:
            trig = k == 1 ? ANIMATOR_ROTATEL : ANIMATOR_ROTATER;
            break;
        case RotationStyle::RightRight:
            trig = ANIMATOR_ROTATER;
            break;
        case RotationStyle::LeftLeft:
            trig = ANIMATOR_ROTATEL;
            break;
        case RotationStyle::Random:
            trig = engine::Random::value() > 0.5f ? ANIMATOR_ROTATEL : ANIMATOR_ROTATER;
            break;
    }
    AnimTrigger(trig);
}

// --- patrol ---

void Enemy::PatrolStep(float dt) {
    if (interrupted) {
        // Aims again at the same point without adding to waitTime. It also clears waitTimer, so
        // the guard stands for the whole wait once more before walking.
        SetRotations(true);
        interrupted = false;
    }
    if (waitTimer < waitTime) {
        waitTimer += dt;
        standing_ = true;
        AnimBool(ANIMATOR_WALKING, false);
        return;
    }
    standing_ = false;
    AnimBool(ANIMATOR_WALKING, true);
    if (!patrolPoint) return;
    const Vector3 offset = Flat(patrolPoint->position() - transform()->position());
    // The 0.3 tolerance is needed because velocity moves the guard in steps, which would seldom
    // land exactly on the point.
    if (offset.magnitude() < 0.3f) {
        PointReached();
        SetVelocity(Vector3::zero);
    } else {
        SetVelocity(offset.normalized() * walkSpeed);
    }
}

void Enemy::PointReached() {
    waitTime = 0;
    const int last = RouteLength() - 1;
    // Judged by the point just reached, before the index moves on. On a cycled route only point 0
    // counts; otherwise both ends do.
    endpoint = cycled ? nPatrolPoint == 0 : (nPatrolPoint == 0 || nPatrolPoint == last);
    if (patrolReversed) {
        nPatrolPoint -= 1;
        if (nPatrolPoint < 0) {
            endpoint = true;
            if (cycled) {
                nPatrolPoint = last;
            } else {
                nPatrolPoint = 1;
                patrolReversed = false;
            }
        }
    } else {
        nPatrolPoint += 1;
        if (nPatrolPoint > last) {
            if (cycled) {
                nPatrolPoint = 0;
            } else {
                // At the end of an open route the direction flips. With four points, leaving 3
                // gives 4, which is past the last, so the next is 2; on the way back, leaving 0
                // gives -1 and the next is 1.
                nPatrolPoint = last - 1;
                patrolReversed = true;
            }
        }
    }
    patrolPointPrev = patrolPoint;
    SetRotations(false);
}

// Plans the stop at a point: an optional turn to the point's own facing, then a delayed turn to
// the next one, and in waitTime the seconds PatrolStep must stand still. Until GetChild below,
// patrolPoint is still the point just reached.
void Enemy::SetRotations(bool restart) {
    StopRotation();
    float a = 0;
    if (!restart && endpoint && patrolPoint) {
        // The point's own facing, while the wait runs; the turn to the next point follows it.
        a = patrolPoint->eulerAngles().y;
        Vector3 e = transform()->eulerAngles();
        e.y = a;
        // Kept in its own handle because it runs while rotation_ is still waiting out its delay;
        // StopRotation has to end both.
        facing_ = engine::Tweens::Rotate(transform(), e, rotationTime);
        facing_.SetEase(engine::Ease::Linear);
    }
    if (!points || nPatrolPoint < 0 || nPatrolPoint >= RouteLength()) return;
    patrolPoint = points->transform()->GetChild(nPatrolPoint);
    const Vector3 offset = Flat(patrolPoint->position() - transform()->position());
    if (!restart) waitTime += endpoint ? wait2 : wait1;
    // Time follows from the angle, at the pace set in Start: 90 degrees at 360 per second take
    // 0.25 s.
    const float duration =
        Vector3::Angle(offset, Flat(transform()->forward())) / patrolRotationSpeed;
    // The delay uses waitTime before the turn's own length is added, so the turn begins when the
    // pure wait is over.
    rotation_ =
        engine::Tweens::Rotate(transform(), {0, YawOf(offset), 0}, duration).SetDelay(waitTime);
    rotation_.SetEase(engine::Ease::Linear);
    if (!restart) {
        if (endpoint) {
            if (duration + a / patrolRotationSpeed > 0.2f) waitTime += duration;
        } else if (duration > 0.2f) {
            // The guard also stands through a longer turn: a wait of 1 s and a turn of 0.25 s make
            // 1.25 s. A turn of 0.2 s or less is finished while he is already walking.
            waitTime += duration;
        }
    }
    waitTimer = 0;
}

// --- yaw ---

void Enemy::RotateYaw(float yaw, float duration, float delay, std::function<void()> done) {
    StopRotation();
    // With neither duration nor delay there is no tween, and done runs before this call returns.
    if (duration <= 0 && delay <= 0) {
        SetYaw(yaw);
        if (done) done();
        return;
    }
    // Pitch and roll are copied from the present pose, so the tween changes the yaw alone.
    Vector3 e = transform()->eulerAngles();
    e.y = yaw;
    rotation_ = engine::Tweens::Rotate(transform(), e, std::max(duration, 0.0f)).SetDelay(delay);
    rotation_.SetEase(engine::Ease::Linear);
    if (done) rotation_.OnComplete(std::move(done));
}

// Ends both turns and leaves empty handles, so calling it again does no harm. The listening flag
// is read before it is cleared; otherwise heardPlayer would stay set and keep the guard from his
// style steps.
void Enemy::StopRotation() {
    if (rotation_.IsActive()) {
        rotation_.Kill();
        // The listening turn-back was cut off: the listening is over all the same.
        if (rotationEndsListening_) heardPlayer = false;
    }
    rotationEndsListening_ = false;
    rotation_ = engine::TweenHandle();
    if (facing_.IsActive()) facing_.Kill();
    facing_ = engine::TweenHandle();
}

float Enemy::Yaw() const {
    return transform()->eulerAngles().y;
}

void Enemy::SetYaw(float yaw) {
    Vector3 e = transform()->eulerAngles();
    e.y = yaw;
    transform()->SetEulerAngles(e);
}

void Enemy::SetVelocity(const Vector3& v) {
    // EnableRagdoll makes the body kinematic, and from then on this leaves its velocity alone.
    if (rb && !rb->isKinematic) rb->SetVelocity(v);
}

void Enemy::AnimTrigger(const char* name) {
    if (animator) animator->SetTrigger(name);
}

void Enemy::AnimBool(const char* name, bool v) {
    if (animator) animator->SetBool(name, v);
}

// --- laser and silhouette ---

void Enemy::LateUpdate() {
    const int frame = engine::Time::frameCount;
    // Spreads the raycast over time, and leaves the beam's length as it is while the aimer is on.
    if (frame % 10 == 0 && !(aimer && aimer->enabled())) LaserUpdate();
    if (frame % 5 == 0) SilhouetteUpdate();
}

void Enemy::LaserUpdate() {
    engine::Transform* t = laser.Get();
    if (!t) return;
    const Vector3 down = t->TransformDirection(Vector3::down).normalized();
    engine::RaycastHit hit;
    // The beam reaches 0.3 past the hit, so it ends inside the surface instead of just short of
    // it. Without a hit it keeps the full 15.
    const float length = engine::Physics::Raycast(t->position(), down, hit, 15, laserMask)
                             ? hit.distance + 0.3f
                             : 15.0f;
    Vector3 s = t->localScale();
    const float world = t->lossyScale().y;
    if (std::fabs(world) < 1e-6f) return;
    // Turns a world length into a local scale by the ratio of the two: local 2 and world 4 for a
    // length of 6 give 3. The check above keeps a flattened parent from causing a division by
    // zero.
    s.y = length * s.y / world;
    t->SetLocalScale(s);
}

void Enemy::SilhouetteUpdate() {
    Character* player = Player();
    const bool show =
        enabled() && player &&
        Vector3::Distance(player->transform()->position(), transform()->position()) < 20;
    for (engine::Renderer* r : {charRenderer.Get(), charGunRenderer.Get()}) {
        if (!r) continue;
        const auto& mats = r->sharedMaterials();
        // The number of materials is the state: 2 means no silhouette, 3 means it is on. This
        // keeps repeated calls from adding it twice, and a renderer with any other number is left
        // alone.
        if (show && mats.size() == 2)
            r->AddSharedMaterial(silhouette);
        else if (!show && mats.size() == 3)
            r->TruncateSharedMaterials(2);
    }
}

// --- death ---

void Enemy::EnableRagdoll(const Vector3& impulse, bool head) {
    GameEvents::RagdollFell.Invoke(transform()->position());
    if (bloodEffect) {
        bloodEffect->Play();
        // Detached with its world pose kept, so that switching off parts of the guard below cannot
        // hide it.
        bloodEffect->transform()->SetParent(nullptr, true);
        bloodEffect->transform()->SetEulerAngles({-167.637f, 110, -157});
        bloodEffect->transform()->SetLocalScale(Vector3::one);
    }
    if (animator) animator->SetEnabled(false);
    if (aimer) aimer->SetEnabled(false);
    if (auto* col = GetComponent<engine::Collider>()) col->SetEnabled(false);
    if (rb) rb->isKinematic = true;
    if (animatedBody) animatedBody->SetActive(false);
    if (hearingMark) {
        engine::Tweens::Kill(hearingMark->transform(), true);
        hearingMark->SetActive(false);
    }
    if (rootBone) {
        // The ragdoll sleeps until now, so it is woken before its bones are given velocity. A head
        // hit also gives hitBone half the impulse.
        rootBone->gameObject()->SetActive(true);
        if (head && hitBone) hitBone->SetVelocity(impulse * 0.5f);
        rootBone->SetVelocity(impulse);
    }
    StopRotation();
    SetEnabled(false);
    if (cone) cone->gameObject()->SetActive(false);
    if (laser) laser->gameObject()->SetActive(false);
    using Action = kitbag::SingletonTimer::Action;
    // The weapon comes loose first and gets its collider a tenth of a second later, which gives it
    // time to move clear of the body.
    kitbag::SingletonTimer::AddTimer(0.2f, Action(this, [this] { DropWeapon(); }));
    kitbag::SingletonTimer::AddTimer(0.3f, Action(this, [this] { EnableWeaponCollider(); }));
    SpawnCoins();
    // Called after the component is disabled, so show is false and the silhouette is taken off at
    // once.
    SilhouetteUpdate();
}

void Enemy::DropWeapon() {
    engine::Rigidbody* w = weapon.Get();
    if (!w) return;
    w->transform()->SetParent(nullptr, true);
    w->isKinematic = false;
    const Vector3 root = rootBone ? rootBone->velocity() : Vector3::zero;
    // Adds twice the ragdoll's speed, so the weapon flies ahead of the body: a root velocity of 3
    // adds 6.
    w->SetVelocity(w->velocity() + root * 2.0f);
}

void Enemy::EnableWeaponCollider() {
    if (!weapon) return;
    if (auto* col = weapon->GetComponent<engine::Collider>()) col->SetEnabled(true);
}

void Enemy::PrepareDeath(bool awake) {
    // Coins are made once, on the first call that finds the list empty. A failed copy is skipped,
    // so the list can be shorter than coinsAmound; SpawnCoins allows for that.
    if (coin && coins_.empty() && coinsAmound > 0) {
        coins_.reserve(static_cast<size_t>(coinsAmound));
        for (int i = 0; i < coinsAmound; ++i) {
            engine::GameObject* c = engine::Instantiate(coin.Get(), transform()->position(),
                                                        engine::Quaternion::identity);
            if (!c) continue;
            c->SetActive(false);
            coins_.emplace_back(c);
        }
    }
    // Only while the guard lives and its ragdoll sleeps; the coins sleep then too.
    if (awake) ragdollWarming_ = enabled() && rootBone && !rootBone->gameObject()->activeSelf();
    // A call with false undoes only what an earlier call with true woke, so it does nothing to a
    // guard that was not warmed.
    if (!ragdollWarming_) return;
    rootBone->gameObject()->SetActive(awake);
    for (const engine::Ref<engine::GameObject>& c : coins_)
        if (c) c->SetActive(awake);
    if (!awake) ragdollWarming_ = false;
}

void Enemy::SpawnCoins() {
    if (!coin) return;
    for (int i = 0; i < coinsAmound; ++i) {
        const float r1 = engine::Random::value();
        const Vector3 at = transform()->position() + Vector3::up * (0.5f + 0.2f * r1);
        engine::GameObject* c = nullptr;
        // The ones made at the level's start; a guard that missed it makes its own.
        if (static_cast<size_t>(i) < coins_.size()) c = coins_[static_cast<size_t>(i)].Get();
        if (c) {
            c->transform()->SetPosition(at);
            c->transform()->SetRotation(engine::Quaternion::identity);
            c->SetActive(true);
        } else {
            c = engine::Instantiate(coin.Get(), at, engine::Quaternion::identity);
        }
        if (!c) continue;
        const engine::Vector2 u = engine::Random::insideUnitCircle();
        const float r2 = engine::Random::value(), r3 = engine::Random::value();
        if (auto* body = c->GetComponent<engine::Rigidbody>()) {
            // With moneySpread 5 a coin rises at 3 to 4 and drifts sideways at no more than 6, as
            // the random factor runs from 0.2 to 1.2.
            body->SetVelocity(Vector3(u.x, 0, u.y) * (r2 + 0.2f) * moneySpread +
                              Vector3::up * moneySpread * (0.6f + 0.2f * r3));
            // Asked for as authored; the body's angular cap (7 rad/s) keeps it a readable spin.
            body->SetAngularVelocity({0, 150, 0});
        }
    }
}

// --- description ---

const Enemy::AnimatorParameterUse* Enemy::AnimatorParameters(int& count) {
    using T = engine::AnimatorParameterType;
    // Lists the parameters that AnimTrigger and AnimBool are given in this class; a new one needs
    // an entry here too. Being static, the table stays valid after the return.
    static const AnimatorParameterUse uses[] = {
        {ANIMATOR_AIM, T::Trigger},     {ANIMATOR_NOAIM, T::Trigger},
        {ANIMATOR_SHOOT, T::Trigger},   {ANIMATOR_ROTATEL, T::Trigger},
        {ANIMATOR_ROTATER, T::Trigger}, {ANIMATOR_WALKING, T::Bool},
        {ANIMATOR_IDLE, T::Trigger},
    };
    count = static_cast<int>(sizeof(uses) / sizeof(uses[0]));
    return uses;
}

void Enemy::Describe(engine::ClassBuilder<Enemy>& b) {
    b.Enum<AIStyle>({{"Rotational", AIStyle::Rotational}, {"Patrol", AIStyle::Patrol}});
    b.Enum<RotationStyle>({{"LeftRight", RotationStyle::LeftRight},
                           {"RightLeft", RotationStyle::RightLeft},
                           {"RightRight", RotationStyle::RightRight},
                           {"LeftLeft", RotationStyle::LeftLeft},
                           {"Random", RotationStyle::Random}});
    // Only set-up values and references are described; run-time state such as timers, k and the
    // tween handles is left out.
    b.Field("aiStyle", &Enemy::aiStyle)
        .Field("visionAng", &Enemy::visionAng)
        .Field("visionDistance", &Enemy::visionDistance)
        .Field("lookTime", &Enemy::lookTime)
        .Field("timeOffset", &Enemy::timeOffset)
        .Field("points", &Enemy::points)
        .Field("wait1", &Enemy::wait1)
        .Field("wait2", &Enemy::wait2)
        .Field("walkSpeed", &Enemy::walkSpeed)
        .Field("cycled", &Enemy::cycled)
        .Field("rotationStyle", &Enemy::rotationStyle)
        .Field("rotationTime", &Enemy::rotationTime)
        .Field("fireDelay", &Enemy::fireDelay)
        .Field("killImpulse", &Enemy::killImpulse)
        .Field("canHear", &Enemy::canHear)
        .Field("hearingRange", &Enemy::hearingRange)
        .Field("hearingTime", &Enemy::hearingTime)
        .Field("coinsAmound", &Enemy::coinsAmound)
        .Field("moneySpread", &Enemy::moneySpread)
        .Field("wallsMask", &Enemy::wallsMask)
        .Field("laserMask", &Enemy::laserMask)
        .Field("animator", &Enemy::animator)
        .Field("rootBone", &Enemy::rootBone)
        .Field("hitBone", &Enemy::hitBone)
        .Field("weapon", &Enemy::weapon)
        .Field("calm", &Enemy::calm)
        .Field("aggro", &Enemy::aggro)
        .Field("cone", &Enemy::cone)
        .Field("silhouette", &Enemy::silhouette)
        .Field("charRenderer", &Enemy::charRenderer)
        .Field("charGunRenderer", &Enemy::charGunRenderer)
        .Field("shootEffect", &Enemy::shootEffect)
        .Field("bloodEffect", &Enemy::bloodEffect)
        .Field("aimer", &Enemy::aimer)
        .Field("laser", &Enemy::laser)
        .Field("coin", &Enemy::coin)
        .Field("animatedBody", &Enemy::animatedBody)
        .Field("hearingMark", &Enemy::hearingMark);
    // Described by name so that calls can come from outside the code here, which Rotated depends
    // on to end a turn.
    b.Method("Rotated", &Enemy::Rotated);
    b.Method("ForceRotate", &Enemy::ForceRotate);
}

HUSHRUN_REGISTER_TYPE(Enemy)

}  // namespace game
