// HudDemo: the script of the hud demo scene. It plays a short level moment over the HUD: the
// counter set to 3, three guards going down with praise words and coins flying to the counter,
// coins picked up at once, the settings strip opened and closed, and a finger held to fade the
// hint; with `loop` it starts over (the scene reloads).
#pragma once

#include <vector>

#include "engine/core/class_description.h"
#include "engine/core/component.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

namespace game {

class UIGameMenu;
class UISettings;
class UICurrencyAdder2;
class UIHappyText;

class HudDemo : public engine::Behaviour {
    HUSHRUN_TYPE(HudDemo, engine::Behaviour)

public:
    engine::Ref<UIGameMenu> menu;
    engine::Ref<UISettings> settings;
    engine::Ref<UICurrencyAdder2> adder;
    engine::Ref<UIHappyText> happyText;
    // Turns world positions into the screen points the coins start from.
    engine::Ref<engine::Camera> cam;
    // Struck in order.
    std::vector<engine::Ref<engine::Transform>> guards;
    // Reload the scene after the last step.
    bool loop = false;

    // Seconds since the scene started (scaled time).
    float clock = 0;
    // Steps done so far.
    int step = 0;

    void Update() override;

    static void Describe(engine::ClassBuilder<HudDemo>& b);

private:
    // Knocks a guard over and sends coins from where it stood.
    void Strike(int guard, int coins);
    bool Due(float at) const { return clock >= at; }
};

}  // namespace game
