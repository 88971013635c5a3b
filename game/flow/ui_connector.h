// UIConnector: the level scene's registry of its five screens, reached statically.
#pragma once

#include "engine/core/object.h"
#include "kitbag/runtime/singleton_mono.h"

namespace game {

class UIMainMenu;
class UIGameMenu;
class UIDeathScreen;
class UIEndNode;
class ControlsSwapper;

class UIConnector : public kitbag::SingletonMono<UIConnector> {
    HUSHRUN_TYPE(UIConnector, kitbag::SingletonMono<UIConnector>)

public:
    engine::Ref<UIMainMenu> uiMainMenu;
    engine::Ref<UIGameMenu> uiGameMenu;
    engine::Ref<UIDeathScreen> uiDeathScreen;
    engine::Ref<UIEndNode> uiEndNode;
    engine::Ref<ControlsSwapper> controlsSwapper;

    // The registered instance's screens; empty handles (and a logged error) when the scene has
    // no registry.
    static engine::Ref<UIMainMenu> GetMainMenu();
    static engine::Ref<UIGameMenu> GetGameMenu();
    static engine::Ref<UIDeathScreen> GetDeathScreen();
    static engine::Ref<UIEndNode> GetEndNode();
    static engine::Ref<ControlsSwapper> GetControlsSwapper();
};

}  // namespace game
