// UICurrencyAdder: coins for the event-driven counter.
#include "game/economy/ui_currency_adder.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "game/economy/reward_currency_btn.h"
#include "kitbag/utils/d_log.h"

namespace game {

// Turns a reward event into flying coins and an announcement. While enabled, it passes each
// AddRewardCurrency to AddCurrency, which builds the pool, sets the path, launches the coins and
// then raises UICurrencyAdd. It stores no balance itself; that is left to the listeners.
HUSHRUN_REGISTER_TYPE(UICurrencyAdder)

void UICurrencyAdder::Describe(engine::ClassBuilder<UICurrencyAdder>& b) {
    b.Field("gameCurrency", &UICurrencyAdder::gameCurrency)
        .Field("currencyTR", &UICurrencyAdder::currencyTR);
}

void UICurrencyAdder::Start() {
    BuildPool(gameCurrency.Get());
}

void UICurrencyAdder::OnEnable() {
    rewardListener_ = RewardCurrencyBtn::AddRewardCurrency.AddListener(
        [this](int count, engine::Vector3 position) { AddCurencyDelegate(count, position); });
}

void UICurrencyAdder::OnDisable() {
    RewardCurrencyBtn::AddRewardCurrency.RemoveListener(rewardListener_);
    rewardListener_ = {};
}

void UICurrencyAdder::AddCurencyDelegate(int count, engine::Vector3 position) {
    AddCurrency(count, position, 1);
}

void UICurrencyAdder::AddCurrency(int count, engine::Vector3 position, float speed) {
    // This runs on every call as well as from Start, so BuildPool has to tolerate repeats.
    BuildPool(gameCurrency.Get());  // a call before Start still flies
    engine::Transform* target = currencyTR.Get();
    if (!target) kitbag::DLog::Error("no counter to fly the coins to", this);
    // Without a counter the coins end near where they began, and the amount is still announced, so
    // the reward is not lost with the target.
    engine::Vector3 end = target ? target->position() : position;
    end.z += 0.2f;
    SetPoints(position - engine::Vector3(0, 0, 0.2f), end, speed);
    Launch(count, position);
    UICurrencyAdd.Invoke(count);
}

}  // namespace game
