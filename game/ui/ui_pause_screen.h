// UIPauseScreen: freezes game time while shown; resumes or restarts. UIPauseKeys opens it on
// Escape (the phone's back button) and when the window loses focus.
#pragma once

#include "engine/core/class_description.h"
#include "engine/core/component.h"

namespace game {

class UIPauseScreen : public engine::Behaviour {
    HUSHRUN_TYPE(UIPauseScreen, engine::Behaviour)

public:
    // Shows the screen; game time scale 0 (the time scale in effect is kept for Return).
    void Appear();
    // Hides the screen; the time scale goes back to what it was before Appear (1 in play, the
    // death's slow motion when paused during it).
    void Return();
    // Restarts the level (the reloaded level sets the time scale back to 1).
    void Home();
    bool IsShown() const;

    static void Describe(engine::ClassBuilder<UIPauseScreen>& b);

private:
    float scaleBefore_ = 1;
};

// Opens the pause screen on Escape and on focus loss while the level is played; Escape again
// resumes. Lives on an always-active object of the level.
class UIPauseKeys : public engine::Behaviour {
    HUSHRUN_TYPE(UIPauseKeys, engine::Behaviour)

public:
    engine::Ref<UIPauseScreen> pauseScreen;

    void Update() override;

    static void Describe(engine::ClassBuilder<UIPauseKeys>& b) {
        b.Field("pauseScreen", &UIPauseKeys::pauseScreen);
    }

private:
    bool wasFocused_ = true;
};

}  // namespace game
