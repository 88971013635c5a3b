// UIButtonManager: the first one made stays the instance.
#include "game/ui/ui_button_manager.h"

namespace game {

// Keeps the first manager to wake as the shared instance and registers the names of the button
// sound types, while PlaySound takes a type and ignores it.
HUSHRUN_REGISTER_TYPE(UIButtonManager)

void UIButtonManager::Describe(engine::ClassBuilder<UIButtonManager>& b) {
    b.Enum<UIButtonSoundType>({{"None", UIButtonSoundType::None},
                               {"Normal", UIButtonSoundType::Normal},
                               {"BuySpend", UIButtonSoundType::BuySpend},
                               {"PlayButton", UIButtonSoundType::PlayButton}});
}

void UIButtonManager::Awake() {
    if (!instance) instance = this;
}

void UIButtonManager::PlaySound(UIButtonSoundType) {}

}  // namespace game
