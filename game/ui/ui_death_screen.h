// UIDeathScreen: the screen opened when the character dies. It fades in and, 1.5 s of game time
// later, reports the failed level, may show an interstitial and restarts the level straight into
// play (without its menu). It opens once per attempt.
#pragma once

#include "engine/core/class_description.h"
#include "engine/core/component.h"
#include "kitbag/variables/boolean_reference.h"
#include "kitbag/variables/integer_reference.h"

namespace engine {
class CanvasGroup;
}

namespace game {

class UIDeathScreen : public engine::Behaviour {
    HUSHRUN_TYPE(UIDeathScreen, engine::Behaviour)

public:
    // Persisted level index (0 = first level).
    kitbag::IntegerReference levelN;
    // Whether the next loaded level shows its main menu; a death clears it.
    kitbag::BooleanReference hasMenu;
    engine::Ref<engine::CanvasGroup> canvasGroup;

    // Shows the screen and schedules the report and restart. A second call does nothing.
    void Appear();
    bool IsShowing() const { return appeared_; }

    static void Describe(engine::ClassBuilder<UIDeathScreen>& b);

private:
    static constexpr float FADE_TIME = 0.5f;
    static constexpr float RESTART_DELAY = 1.5f;

    void ReportAndRestart();

    bool appeared_ = false;
};

}  // namespace game
