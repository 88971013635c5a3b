// UISettings: a gear button that unfolds into a strip of four buttons: vibration, sound,
// restore and info. Vibration and sound toggle a muted flag, swap their icon, store the flag
// ("kVibroMuted", "kSoundMuted": 1 muted, 0 on) and announce it; restore and info do nothing.
// Its motion runs on unscaled time, like the buttons', so it works on a paused screen.
#pragma once

#include <vector>

#include "engine/core/class_description.h"
#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/ui/image.h"

namespace game {

class UIButton;

class UISettings : public engine::Behaviour {
    HUSHRUN_TYPE(UISettings, engine::Behaviour)

public:
    // The gear (turned as the strip opens and closes).
    engine::Ref<engine::Image> settimgsImg;
    // Index 0 on, 1 muted.
    std::vector<engine::SpriteRef> soundSpr, vibroSpr;
    // The four icons; each icon's parent is its button.
    engine::Ref<engine::Image> vibroImg, soundImg, restoreImg, infoImg;
    // The strip's background, which grows and shrinks.
    engine::Ref<engine::Image> bgImg;
    engine::Ref<UIButton> vibroBtn, soundBtn, infoBtn, restoreBtn;
    // Start colour of an icon fading in.
    engine::Color zeroColor{1, 1, 1, 0};

    // The new muted state.
    static inline engine::Event<bool> SoundMuted;
    static inline engine::Event<bool> VibroMuted;

    bool settingsOpened = false;
    bool soundMuted = false;
    bool vibroMuted = false;

    static constexpr const char* SOUND_KEY = "kSoundMuted";
    static constexpr const char* VIBRO_KEY = "kVibroMuted";

    void OnEnable() override;

    // The gear: opens a closed strip, closes an open one.
    void SettingsPressed();
    void SoundPressed();
    void VibroPressed();
    void InfoPressed();
    void RestorePressed();

    void OpenSettings();
    void CloseSettings();
    void CloseSettingsInstant();

    static void Describe(engine::ClassBuilder<UISettings>& b);

private:
    static constexpr float CLOSED_HEIGHT = 152;
    static constexpr float OPEN_HEIGHT = 804;
    static constexpr float WIDTH = 152;
    static constexpr float CLOSED_ANGLE = -7;
    static constexpr float OPEN_ANGLE = -97;

    void UpdateSettings();
    void AppearImg(engine::Image* img, float delay);
    void SetButtonsActive(bool active);
    // Stops the strip's and the gear's running tweens: the newer motion wins.
    void StopMotion();
};

}  // namespace game
