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
    // Authored screen links. They are left out of the class description until the screen classes
    // are defined (a reference field needs its target's type record), so scenes cannot set them
    // yet and the getters give empty handles.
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
