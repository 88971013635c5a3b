// UnlockRandomBtn: the price button under the skin pages. It shows the price and can be pressed
// only while the balance holds it; a press asks the skin screen for a random unlock, which
// charges the price and unlocks the skin in one step.
#pragma once

#include <vector>

#include "engine/core/class_description.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/ui/image.h"

namespace engine {
class Text;
}

namespace game {

class UIButton;
class UICurrencyNode2;
class CustomizeNode;

class UnlockRandomBtn : public engine::Behaviour {
    HUSHRUN_TYPE(UnlockRandomBtn, engine::Behaviour)

public:
    int unlockCost = 50;
    engine::Ref<UIButton> btn;
    engine::Ref<engine::Image> btnIconImg;  // carried, not read
    // 0: cannot afford, 1: can afford.
    std::vector<engine::SpriteRef> btnBgSprite;
    engine::Ref<engine::Image> btnBgImg;
    engine::Ref<engine::Text> unlockCostText;
    engine::Ref<UICurrencyNode2> currencyNode;
    // The screen whose current page it unlocks on (the first skin screen when empty).
    engine::Ref<CustomizeNode> customizeNode;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // The balance under the counter's key ("kCurCoins" without a counter).
    int Balance() const;
    // Background and interactability by balance against the price; the price's text.
    void UpdateBtn();
    // Bound to the button: too little balance refreshes the button; otherwise the random unlock.
    void UnlockPressed();

    static void Describe(engine::ClassBuilder<UnlockRandomBtn>& b);

private:
    engine::ListenerId listener_{};
};

}  // namespace game
