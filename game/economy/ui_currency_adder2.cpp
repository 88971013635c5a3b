// UICurrencyAdder2: objects for a keyed counter.
#include "game/economy/ui_currency_adder2.h"

#include "engine/core/game_object.h"
#include "game/economy/ui_currency_node2.h"
#include "kitbag/utils/d_log.h"

namespace game {

// Sends objects flying to one particular counter and reports to it by direct calls instead of
// events. AddCurrency without a counter logs an error and adds nothing.
HUSHRUN_REGISTER_TYPE(UICurrencyAdder2)

void UICurrencyAdder2::Describe(engine::ClassBuilder<UICurrencyAdder2>& b) {
    b.Field("flyingObj", &UICurrencyAdder2::flyingObj)
        .Field("currencyNode", &UICurrencyAdder2::currencyNode);
}

void UICurrencyAdder2::Start() {
    BuildPool(flyingObj.Get());
}

void UICurrencyAdder2::AddCurrency(int count, engine::Vector3 position, float speed) {
    UICurrencyNode2* node = currencyNode.Get();
    if (!node) {
        kitbag::DLog::Error("no counter to add to", this);
        return;
    }
    BuildPool(flyingObj.Get());  // a call before Start still flies
    SetPoints(position - engine::Vector3(0, 0, 0.2f), node->GetDestinationPosition(), speed);
    // The counter is told before Launch, so it has stored the balance and chosen how to count
    // before the first Arrived reaches Flew.
    node->AddCurrency(count, POOL_SIZE, kSpeed);
    Launch(count, position);
}

void UICurrencyAdder2::Arrived() {
    if (UICurrencyNode2* node = currencyNode.Get()) node->Flew();
}

}  // namespace game
