// RewardCurrencyBtn: the skin screen's coin reward button. It shows "+" and its amount; the
// rewarded-ad hook behind it does nothing, so its static event is never raised by the game
// itself (UICurrencyAdder listens to it).
#pragma once

#include <vector>

#include "engine/core/class_description.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/vector3.h"
#include "engine/ui/image.h"

namespace engine {
class Text;
}

namespace game {

class UICurrencyAdder2;

class RewardCurrencyBtn : public engine::Behaviour {
    HUSHRUN_TYPE(RewardCurrencyBtn, engine::Behaviour)

public:
    int currencyCount = 50;
    engine::Ref<UICurrencyAdder2> currencyAdder;
    // Carried for the looks; nothing reads it.
    std::vector<engine::SpriteRef> typeSpr;
    engine::Ref<engine::Image> typeImg;
    engine::Ref<engine::Text> currencyCountText;

    // A reward of coins, from a world position.
    static inline engine::Event<int, engine::Vector3> AddRewardCurrency;

    void OnEnable() override;
    // Label = "+" and currencyCount.
    void BtnUpd();
    // The rewarded-ad hook; does nothing.
    void WatchRewardADS();

    static void Describe(engine::ClassBuilder<RewardCurrencyBtn>& b);
};

}  // namespace game
