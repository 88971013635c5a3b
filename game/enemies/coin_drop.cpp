// CoinDrop: free flight, homing and pickup.
#include "game/enemies/coin_drop.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "game/enemies/money_feedback.h"
#include "game/flow/game_controller.h"
#include "game/flow/ui_connector.h"
#include "game/player/character.h"
#include "game/ui/ui_game_menu.h"
#include "game/feedback/game_events.h"

namespace game {

using engine::Vector3;

// Carries a coin from its drop to the player and pays it out once. Start caches the body and
// collider, either of which may be absent. Update then spins the coin, waits out dropTime, pulls
// it in and, within pickRange, reports the pickup and destroys the object.
void CoinDrop::Start() {
    rb = GetComponent<engine::Rigidbody>();
    c = GetComponent<engine::Collider>();
}

void CoinDrop::Update() {
    if (collected) return;
    const float dt = engine::Time::deltaTime;
    engine::Transform* t = transform();
    Vector3 e = t->eulerAngles();
    e.y += rotationSpeed * dt;
    t->SetEulerAngles(e);

    dropTimer += dt;
    if (dropTimer <= dropTime) return;
    // With dropTime 1 the coin flies freely up to 1 s, homes with its collider until 1.2 s, and
    // after that passes through obstacles.
    if (dropTimer > dropTime * 1.2f) {
        if (c) c->SetEnabled(false);
        if (rb) rb->useGravity = false;
    }
    GameController* gc = GameController::instance().Get();
    Character* player = gc ? gc->player.Get() : nullptr;
    if (!player) return;
    const Vector3 offset = t->position() - (player->transform()->position() + Vector3::up * 0.6f);
    if (rb) {
        // The pull and the friction settle at a steady speed: acc 1 and airFriction 0.9 approach
        // 9, since (9 + 1) * 0.9 is 9.
        Vector3 v = rb->velocity() - offset.normalized() * acc;
        rb->SetVelocity(v * airFriction);
    }
    t->SetPosition(t->position() - offset * dt * fakeSpeed);
    if (offset.magnitude() < pickRange) {
        // Set before the payout, so a later Update returns at the top and cannot pay again.
        collected = true;
        GameEvents::CoinPicked.Invoke(t->position());
        if (UIConnector::instance())
            if (UIGameMenu* hud = UIConnector::GetGameMenu().Get()) hud->AddGold(moneyAmount);
        if (auto* feedback = player->GetComponentInChildren<MoneyFeedback>())
            feedback->Flew(moneyAmount);
        engine::Destroy(gameObject());
        if (coinCollect) {
            coinCollect->transform()->SetParent(nullptr, true);
            coinCollect->Play();
        }
    }
}

void CoinDrop::Describe(engine::ClassBuilder<CoinDrop>& b) {
    b.Field("moneyAmount", &CoinDrop::moneyAmount)
        .Field("rotationSpeed", &CoinDrop::rotationSpeed)
        .Field("dropTime", &CoinDrop::dropTime)
        .Field("acc", &CoinDrop::acc)
        .Field("airFriction", &CoinDrop::airFriction)
        .Field("fakeSpeed", &CoinDrop::fakeSpeed)
        .Field("pickRange", &CoinDrop::pickRange)
        .Field("coinCollect", &CoinDrop::coinCollect);
}

HUSHRUN_REGISTER_TYPE(CoinDrop)

}  // namespace game
