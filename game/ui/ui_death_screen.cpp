// UIDeathScreen's appearance.
#include "game/ui/ui_death_screen.h"

#include "engine/core/game_object.h"

namespace game {

void UIDeathScreen::Appear() {
    gameObject()->SetActive(true);
}

void UIDeathScreen::Describe(engine::ClassBuilder<UIDeathScreen>& b) {
    b.Method("Appear", &UIDeathScreen::Appear);
}

HUSHRUN_REGISTER_TYPE(UIDeathScreen)

}  // namespace game
