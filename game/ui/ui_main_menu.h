// UIMainMenu: the menu over the live level. It shows the level caption, ten progress points for
// the current block of ten levels (the next one pulses), a pulsing hold hint with a swinging
// hand, and coming-soon buttons; GameStart hands over to the HUD. A level entered without its
// menu (after a death, or the very first level) starts play on the menu's first frame. Like the
// HUD's, the hint names the start gesture the controls expect: the authored text in hold mode,
// `tapText` in tap mode.
#pragma once

#include <string>
#include <vector>

#include "engine/core/class_description.h"
#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/vector2.h"
#include "engine/core/vector3.h"
#include "engine/ui/image.h"
#include "game/ui/control_mode_hint.h"
#include "kitbag/variables/boolean_reference.h"
#include "kitbag/variables/integer_reference.h"

namespace engine {
class CanvasGroup;
class GameObject;
class Text;
}  // namespace engine

namespace game {

class UIButton;

class UIMainMenu : public engine::Behaviour {
    HUSHRUN_TYPE(UIMainMenu, engine::Behaviour)

public:
    engine::Ref<engine::Text> levelLabel;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    // Spawned over a button on a coming-soon press (may hold a text).
    engine::Ref<engine::GameObject> animationComingSoon;
    engine::Ref<UIButton> missionsBtn, itemsBtn;
    // World offset from the button to the spawned animation.
    engine::Vector3 soonShift;
    // Hint colour (its alpha is the mean opacity), and the coming-soon text colour for scheme 1
    // (dark) or any other scheme (light).
    engine::Color holdColorDark{0.1f, 0.12f, 0.2f, 0.8f};
    engine::Color holdColorLight = engine::Color::white;
    engine::Ref<engine::Text> holdLabel;
    engine::Ref<engine::Image> hand;
    // The controls' start-gesture flag (true = hold); the hint follows it while shown, so the
    // menu's swapper changes it at once.
    kitbag::BooleanReference repushToContinue{true};
    std::string tapText = "TAP TO PLAY";
    kitbag::IntegerReference schemeN;
    // Persisted level index, 0 = first level.
    kitbag::IntegerReference levelN;
    // True when the level was entered through the level loader.
    kitbag::BooleanReference hasMenu;
    // Angular frequency (rad/s) and amplitude of the hint's opacity pulse.
    float fadeFreq = 4;
    float fadeAmpl = 0.2f;
    // Angular frequency of the next point's colour pulse.
    float colorbarFreq = 5;
    // The progress points, left to right; the first ten are used.
    std::vector<engine::Ref<engine::Image>> points;
    engine::SpriteRef unlock, next;
    engine::Vector2 sizeNext, posNext, sizeLastNext, posLastNext;
    engine::Color nextColor1 = engine::Color::white, nextColor2 = engine::Color::white;
    // Run-time.
    engine::Vector2 anchPos0;
    engine::Ref<engine::Image> lastPoint;
    bool initted = false;

    void Start() override;
    void Update() override;
    // Bound to the start control: fades the menu out, shows the HUD, and 0.6 s later starts
    // play. A second press does nothing.
    void GameStart();
    // Bound to the missions (missions != 0) and items buttons.
    void ComingSoonUpdate(int missions);
    // The ten points for the current level.
    void SetBar();
    // Puts the hint text of the current start gesture on the hint label.
    void HintTextUpdate();

    static void Describe(engine::ClassBuilder<UIMainMenu>& b);

private:
    static constexpr float START_DELAY = 0.6f;
    static constexpr float FADE_TIME = 0.3f;
    static constexpr float HAND_SWING = 150;
    static constexpr float HAND_FREQ = 2.5f;
    static constexpr float SOON_LIFETIME = 3;

    void FirstFrame();
    void StartPlay();

    bool starting_ = false;
    ControlModeHint hint_;
};

}  // namespace game
