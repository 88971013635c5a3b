// UIConnector's getters.
#include "game/flow/ui_connector.h"

#include "game/ui/controls_swapper.h"
#include "game/ui/ui_death_screen.h"
#include "game/ui/ui_end_node.h"
#include "game/ui/ui_game_menu.h"
#include "game/ui/ui_main_menu.h"
#include "kitbag/utils/d_log.h"

namespace game {

namespace {
// The registered instance, or null with an error: every level scene holds one.
UIConnector* Registry() {
    UIConnector* c = UIConnector::instance().Get();
    // Logged on every call, so a caller that asks each frame repeats it. Code that can run in a
    // scene without a registry tests instance() first, as PlayStarter does.
    if (!c) kitbag::DLog::Error("there is no UIConnector in this scene");
    return c;
}
}  // namespace

// Like the other getters, this can give an empty handle in two cases: there is no registry, which
// Registry logs, or the link was not set, which nothing here logs. Callers therefore check Get()
// before using the screen.
engine::Ref<UIMainMenu> UIConnector::GetMainMenu() {
    UIConnector* c = Registry();
    return c ? c->uiMainMenu : engine::Ref<UIMainMenu>();
}
engine::Ref<UIGameMenu> UIConnector::GetGameMenu() {
    UIConnector* c = Registry();
    return c ? c->uiGameMenu : engine::Ref<UIGameMenu>();
}
engine::Ref<UIDeathScreen> UIConnector::GetDeathScreen() {
    UIConnector* c = Registry();
    return c ? c->uiDeathScreen : engine::Ref<UIDeathScreen>();
}
engine::Ref<UIEndNode> UIConnector::GetEndNode() {
    UIConnector* c = Registry();
    return c ? c->uiEndNode : engine::Ref<UIEndNode>();
}
engine::Ref<ControlsSwapper> UIConnector::GetControlsSwapper() {
    UIConnector* c = Registry();
    return c ? c->controlsSwapper : engine::Ref<ControlsSwapper>();
}

// A screen link added to the class needs its own line here, or scenes cannot set it.
void UIConnector::Describe(engine::ClassBuilder<UIConnector>& b) {
    b.Field("uiDeathScreen", &UIConnector::uiDeathScreen);
    b.Field("uiEndNode", &UIConnector::uiEndNode);
    b.Field("uiGameMenu", &UIConnector::uiGameMenu);
    b.Field("uiMainMenu", &UIConnector::uiMainMenu);
    b.Field("controlsSwapper", &UIConnector::controlsSwapper);
}

HUSHRUN_REGISTER_TYPE(UIConnector)

}  // namespace game
