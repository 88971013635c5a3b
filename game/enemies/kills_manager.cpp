// KillsManager: the per-frame strike, crawl and pull pass, strikes and kills, and noises.
#include "game/enemies/kills_manager.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/physics.h"
#include "game/enemies/enemy.h"
#include "game/flow/game_controller.h"
#include "game/flow/ui_connector.h"
#include "game/player/character.h"
#include "game/ui/ui_game_menu.h"
#include "kitbag/runtime/singleton_timer.h"
#include "game/feedback/game_events.h"

namespace game {

using engine::Vector3;

namespace {

// Ties the guards, the character and the HUD together around one list, allEnemies, which Start
// fills. Each Update walks that list once to start strikes through DoHit, choose crawling and find
// the pull. DoHit does not kill: it restarts hitTimer and schedules a delayed action that ends in
// KillEnemy. KillEnemy raises the event and the noise, switches on the ragdoll and adds to killsN.
// Nothing here removes a dead guard from the list, so its size stays the total from which the
// guards left are derived.
UIGameMenu* Hud() {
    if (!UIConnector::instance()) return nullptr;
    return UIConnector::GetGameMenu().Get();
}

}  // namespace

void KillsManager::Start() {
    allEnemies.clear();
    for (Enemy* e : engine::FindObjectsOfType<Enemy>()) allEnemies.emplace_back(e);
    // Every death's ragdoll and coins switched on together once, for physics to build their
    // bodies and joints now: a strike then reuses them instead of creating any, and they lie
    // there together after the deaths.
    for (const engine::Ref<Enemy>& e : allEnemies)
        if (e) e->PrepareDeath(true);
    // Has to sit between the two loops: the sync must run while the ragdolls are switched on, and
    // the second loop puts them away again.
    engine::Physics::SyncTransforms();
    for (const engine::Ref<Enemy>& e : allEnemies)
        if (e) e->PrepareDeath(false);
    if (UIGameMenu* hud = Hud()) hud->SetKillAmount(static_cast<int>(allEnemies.size()));
    // Read once. Without a player avgSpeed stays 0, and the avgSpeed > 0 test in Update then
    // starts no strikes.
    if (player) avgSpeed = player->BaseForwardSpeed();
}

bool KillsManager::Started() const {
    GameController* gc = GameController::instance().Get();
    return gc && gc->gameStarted;
}

void KillsManager::Update() {
    Character* c = player.Get();
    if (!c || !Started()) return;
    // Keeps falling below zero between strikes; only its sign matters.
    hitTimer -= engine::Time::deltaTime;
    bool crawl = false;
    // Doubles as "no guard found": with no living guard it stays 10000, fails the
    // magneticMinDistance test below and the pull becomes zero.
    float nearest = 10000;
    float dy = 0;
    Vector3 nearestOffset;
    const Vector3 me = c->transform()->position();
    for (const engine::Ref<Enemy>& ref : allEnemies) {
        Enemy* enemy = ref.Get();
        // Dead guards stay in the list, so enabled() is what tells the living from the dead.
        if (!enemy || !enemy->enabled()) continue;
        const Vector3 d = enemy->transform()->position() - me;
        const float dist = d.magnitude();
        const float flat = std::sqrt(d.x * d.x + d.z * d.z);
        if (hitTimer < 0) {
            // Compares the time to come within one unit of the guard with the delay of the blow.
            // At speed 6 and hitDelay 0.5 a guard 3.9 units away gives 2.9 / 6 = 0.48, so the
            // strike starts. With a positive hitCD, DoHit lifts hitTimer above zero and the
            // remaining guards are skipped.
            if (avgSpeed > 0 && (dist - 1) / avgSpeed < c->hitDelay) DoHit(enemy);
            if (dist < crawlRange) crawl = true;
        }
        // Horizontal distance picks the guard to pull towards; height is tested after the loop.
        // This runs during a strike too.
        if (flat < nearest) {
            nearestOffset = d;
            nearest = flat;
            dy = d.y;
        }
    }
    // Dividing by nearest makes the pull magneticK long at whatever distance: offset (0.9, 1.2)
    // has length 1.5, so with magneticK 3 the pull is (1.8, 2.4). The lower bound of 0.5 also
    // keeps the divisor away from zero.
    if (std::fabs(dy) < 1.5f && nearest > 0.5f && nearest < magneticMinDistance)
        magnetic.SetValue(engine::Vector2(nearestOffset.x, nearestOffset.z) *
                          (magneticK / nearest));
    else
        magnetic.SetValue(engine::Vector2::zero);
    // A strike in progress stands the character up.
    if (hitTimer >= 0) crawl = false;
    c->Crawl(crawl);
}

void KillsManager::DoHit(Enemy* enemy) {
    if (!enemy || !player) return;
    hitTimer = hitCD;
    player->DoHit();
    // A Ref and not the bare pointer, because the guard may be gone when the delay ends.
    engine::Ref<Enemy> target(enemy);
    kitbag::SingletonTimer::AddTimer(player->hitDelay,
                                     kitbag::SingletonTimer::Action(this, [this, target] {
                                         // The character died meanwhile (shot during the strike),
                                         // or the guard is dead already.
                                         if (!player || !player->enabled()) return;
                                         Enemy* e = target.Get();
                                         if (!e || !e->enabled()) return;
                                         KillEnemy(e, false);
                                     }));
}

void KillsManager::KillEnemy(Enemy* enemy, bool head) {
    // Keeps a guard from being counted twice, as long as a killed guard is no longer enabled.
    if (!enemy || !enemy->enabled()) return;
    const Vector3 from = player ? player->transform()->position() : enemy->transform()->position();
    // The lift is added after normalizing, so the body is thrown upwards by an extra 0.2 to 0.75
    // of hitImpulse before the random factor of 1 to 1.4. Without a player both points are the
    // same and hitImpulse is 0, so the impulse is zero.
    Vector3 dir = (enemy->transform()->position() - from).normalized();
    dir.y += 0.2f + 0.55f * engine::Random::value();
    const float hitImpulse = player ? player->hitImpulse : 0;
    const Vector3 impulse = dir * hitImpulse * (1 + 0.4f * engine::Random::value());
    // Read before the event, the noise and the ragdoll, so nothing they do to the guard can change
    // the answer.
    const bool wasTargeting = enemy->targeted;
    GameEvents::Struck.Invoke(enemy->transform()->position());
    RaiseNoise(enemy->transform()->position());
    UIGameMenu* hud = Hud();
    if (!wasTargeting && engine::Random::value() > 0.5f && hud) hud->Perfect();
    enemy->EnableRagdoll(impulse, head);
    if (GameController* gc = GameController::instance().Get()) gc->ShakeKill();
    killsN.SetValue(killsN.Value() + 1);
    // With 5 guards listed and killsN at 2 this gives 3. The clamp below keeps the HUD at 0 should
    // killsN exceed the list.
    const int left = static_cast<int>(allEnemies.size()) - killsN.Value();
    if (hud) hud->Kill(left < 0 ? 0 : left);
}

void KillsManager::SetLandingNoise() {
    if (player) RaiseNoise(player->transform()->position());
}

void KillsManager::RaiseNoise(const Vector3& position) {
    if (onNoise.ListenerCount() > 0) onNoise.Invoke(position);
}

void KillsManager::StoreKills() {
    waypointKills.SetValue(killsN.Value());
}

int KillsManager::GetKills() const {
    return killsN.Value();
}

void KillsManager::Describe(engine::ClassBuilder<KillsManager>& b) {
    // hitTimer, avgSpeed and allEnemies are left out: they are working state computed while
    // running.
    b.Field("killsN", &KillsManager::killsN)
        .Field("player", &KillsManager::player)
        .Field("hitCD", &KillsManager::hitCD)
        .Field("crawlRange", &KillsManager::crawlRange)
        .Field("magneticK", &KillsManager::magneticK)
        .Field("magneticMinDistance", &KillsManager::magneticMinDistance)
        .Field("magnetic", &KillsManager::magnetic)
        .Field("waypointKills", &KillsManager::waypointKills);
    b.Method("SetLandingNoise", &KillsManager::SetLandingNoise);
    b.Method("StoreKills", &KillsManager::StoreKills);
}

HUSHRUN_REGISTER_TYPE(KillsManager)

}  // namespace game
