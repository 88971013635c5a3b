// UICurrencyAdder: launches coins toward a "kCurCoins" counter and announces the amount through
// static events, which UICurrencyNode listens to. It answers the reward event of
// RewardCurrencyBtn.
#pragma once

#include "engine/core/event.h"
#include "engine/core/vector3.h"
#include "game/economy/currency_flight.h"

namespace engine {
class Transform;
}

namespace game {

class UICurrencyAdder : public CurrencyFlight {
    HUSHRUN_TYPE(UICurrencyAdder, CurrencyFlight)

public:
    // One flying coin (a template).
    engine::Ref<engine::GameObject> gameCurrency;
    // The counter the coins fly to.
    engine::Ref<engine::Transform> currencyTR;

    // One per arriving coin.
    static inline engine::Event<> UICurrencyFlew;
    // The amount of every AddCurrency, raised after the coins are launched.
    static inline engine::Event<int> UICurrencyAdd;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    void AddCurencyDelegate(int count, engine::Vector3 position);
    // Flies min(count, 10) coins from a world position, then raises UICurrencyAdd(count).
    void AddCurrency(int count, engine::Vector3 position, float kSpeed);

    static void Describe(engine::ClassBuilder<UICurrencyAdder>& b);

protected:
    Shape FlightShape() const override { return {-1.4f, 0.7f, 1.4f, -720, 720}; }
    void Arrived() override { UICurrencyFlew.Invoke(); }

private:
    engine::ListenerId rewardListener_;
};

}  // namespace game
