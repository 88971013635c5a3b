// UIConnector: the level scene's registry of its five screens, reached statically.
#pragma once

#include "engine/core/class_description.h"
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
    // Authored screen links. A link is in the class description once its screen class exists (a
    // reference field needs its target's type record); until then scenes cannot set it and its
    // getter gives an empty handle.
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

    // Every link: uiDeathScreen, uiEndNode, uiGameMenu, uiMainMenu, controlsSwapper.
    static void Describe(engine::ClassBuilder<UIConnector>& b);
};

}  // namespace game
