// RewardCurrencyBtn: its label and its silent ad hook.
#include "game/economy/reward_currency_btn.h"

#include <string>

#include "engine/ui/text.h"
#include "game/economy/ui_currency_adder2.h"

namespace game {

// Shows the reward amount on the button's label, refreshed each time the button is enabled.
HUSHRUN_REGISTER_TYPE(RewardCurrencyBtn)

void RewardCurrencyBtn::Describe(engine::ClassBuilder<RewardCurrencyBtn>& b) {
    b.Field("currencyCount", &RewardCurrencyBtn::currencyCount)
        .Field("currencyAdder", &RewardCurrencyBtn::currencyAdder)
        .Field("typeSpr", &RewardCurrencyBtn::typeSpr)
        .Field("typeImg", &RewardCurrencyBtn::typeImg)
        .Field("currencyCountText", &RewardCurrencyBtn::currencyCountText);
    b.Method("BtnUpd", &RewardCurrencyBtn::BtnUpd)
        .Method("WatchRewardADS", &RewardCurrencyBtn::WatchRewardADS);
}

void RewardCurrencyBtn::OnEnable() {
    // An amount changed while the button was disabled shows up here; one changed while it is
    // enabled needs its own call to BtnUpd.
    BtnUpd();
}

void RewardCurrencyBtn::BtnUpd() {
    // A currencyCount of 50 reads "+50"; with no text assigned the update is skipped.
    if (engine::Text* t = currencyCountText.Get()) t->text = "+" + std::to_string(currencyCount);
}

void RewardCurrencyBtn::WatchRewardADS() {}

}  // namespace game
