// UICurrencyAdder2: launches objects toward the UICurrencyNode2 it holds, and tells that counter
// directly about the amount and each arrival.
#pragma once

#include "engine/core/vector3.h"
#include "game/economy/currency_flight.h"

namespace game {

class UICurrencyNode2;

class UICurrencyAdder2 : public CurrencyFlight {
    HUSHRUN_TYPE(UICurrencyAdder2, CurrencyFlight)

public:
    // One flying object (a template).
    engine::Ref<engine::GameObject> flyingObj;
    // The counter to fly to.
    engine::Ref<UICurrencyNode2> currencyNode;

    void Start() override;
    // Adds count to the counter (stored at once) and flies min(count, 10) objects from a world
    // position.
    void AddCurrency(int count, engine::Vector3 position, float kSpeed);

    static void Describe(engine::ClassBuilder<UICurrencyAdder2>& b);

protected:
    Shape FlightShape() const override { return {25 * -0.1f, 25 * 0.05f, 1.0f, -200, 200}; }
    void Arrived() override;
};

}  // namespace game
