// UnlockRandomBtn: price, looks and the press.
#include "game/economy/unlock_random_btn.h"

#include "engine/render/render_fields.h"
#include "engine/ui/rect_transform.h"
#include "engine/render/particle_system.h"
#include "game/ui/ui_scroll.h"
#include "game/ui/ui_scroll_dots.h"
#include "game/ui/ui_particle_burst.h"
#include "game/economy/customize_mark.h"
#include "game/economy/customize_lebel.h"
#include "game/economy/customize_scroll_node.h"
#include "game/economy/customize_btn.h"
#include "game/economy/reward_currency_btn.h"
#include "game/economy/ui_currency_adder2.h"
#include "game/economy/chest_room_btn.h"
#include "game/economy/customize_settings.h"

#include <string>

#include "engine/core/time.h"
#include "engine/ui/text.h"
#include "game/economy/currency_store.h"
#include "game/economy/customize_node.h"
#include "game/economy/ui_currency_node.h"
#include "game/economy/ui_currency_node2.h"
#include "game/ui/ui_button.h"

namespace game {

// Keeps a price button in step with a stored balance and passes an affordable press on to the skin
// screen. Enabling, the currency event and a poll in Update all end in UpdateBtn, which redraws
// from scratch and so may run at any time. UpdateBtn and UnlockPressed both ask Balance, so the
// look and the press are judged by the same stored number.
HUSHRUN_REGISTER_TYPE(UnlockRandomBtn)

void UnlockRandomBtn::Describe(engine::ClassBuilder<UnlockRandomBtn>& b) {
    b.Field("unlockCost", &UnlockRandomBtn::unlockCost)
        .Field("btn", &UnlockRandomBtn::btn)
        .Field("btnIconImg", &UnlockRandomBtn::btnIconImg)
        .Field("btnBgSprite", &UnlockRandomBtn::btnBgSprite)
        .Field("btnBgImg", &UnlockRandomBtn::btnBgImg)
        .Field("unlockCostText", &UnlockRandomBtn::unlockCostText)
        .Field("currencyNode", &UnlockRandomBtn::currencyNode)
        .Field("customizeNode", &UnlockRandomBtn::customizeNode);
    b.Method("UnlockPressed", &UnlockRandomBtn::UnlockPressed)
        .Method("UpdateBtn", &UnlockRandomBtn::UpdateBtn);
}

void UnlockRandomBtn::OnEnable() {
    listener_ = UICurrencyNode::UICurrencyChanged.AddListener([this] { UpdateBtn(); });
    UpdateBtn();
}

// Undoes the subscription made in OnEnable, so repeated enabling does not pile up listeners that
// hold this button.
void UnlockRandomBtn::OnDisable() {
    UICurrencyNode::UICurrencyChanged.RemoveListener(listener_);
}

void UnlockRandomBtn::Update() {
    // The poll also catches a balance that changed without the event being raised.
    if (engine::Time::frameCount % 10 == 0) UpdateBtn();
}

int UnlockRandomBtn::Balance() const {
    const UICurrencyNode2* node = currencyNode.Get();
    return CurrencyStore::Read(node && !node->prefName.empty() ? node->prefName
                                                               : CurrencyStore::COINS_KEY);
}

void UnlockRandomBtn::UpdateBtn() {
    bool afford = Balance() >= unlockCost;
    size_t look = afford ? 1 : 0;
    // A short sprite list leaves the background alone: with one sprite, look 1 is out of range and
    // the old picture stays.
    if (engine::Image* bg = btnBgImg.Get(); bg && look < btnBgSprite.size())
        bg->sprite = btnBgSprite[look];
    if (UIButton* b = btn.Get()) b->interactable = afford;
    if (engine::Text* t = unlockCostText.Get()) t->text = std::to_string(unlockCost);
}

void UnlockRandomBtn::UnlockPressed() {
    // Checked again because interactable can be some frames old: at a cost of 50, a balance of 49
    // stops here.
    if (Balance() < unlockCost) {
        UpdateBtn();
        return;
    }
    CustomizeNode* node = customizeNode.Get();
    if (!node) node = CustomizeNode::instance.Get();
    if (node) node->UnlockRandom(unlockCost);
    UpdateBtn();
}

}  // namespace game
