// UISettings: the strip's motion and the two stored switches.
#include "game/ui/ui_settings.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/prefs/player_prefs.h"
#include "engine/tween/tween.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_tweens.h"
#include "game/ui/ui_button.h"

namespace game {

// Drives a settings strip that unfolds from a gear, and two muted flags kept in PlayerPrefs.
// OnEnable reads the flags and puts strip and gear into the closed pose without motion.
// SettingsPressed flips settingsOpened and starts the opening or closing tweens; StopMotion runs
// before either, so a quick second press takes over from the first. SoundPressed and VibroPressed
// flip a flag, announce it, store it and then let UpdateSettings pick the icon.
HUSHRUN_REGISTER_TYPE(UISettings)

void UISettings::Describe(engine::ClassBuilder<UISettings>& b) {
    b.Field("settimgsImg", &UISettings::settimgsImg)
        .Field("soundSpr", &UISettings::soundSpr)
        .Field("vibroSpr", &UISettings::vibroSpr)
        .Field("vibroImg", &UISettings::vibroImg)
        .Field("soundImg", &UISettings::soundImg)
        .Field("restoreImg", &UISettings::restoreImg)
        .Field("infoImg", &UISettings::infoImg)
        .Field("bgImg", &UISettings::bgImg)
        .Field("vibroBtn", &UISettings::vibroBtn)
        .Field("soundBtn", &UISettings::soundBtn)
        .Field("infoBtn", &UISettings::infoBtn)
        .Field("restoreBtn", &UISettings::restoreBtn);
    b.Method("SettingsPressed", &UISettings::SettingsPressed)
        .Method("SoundPressed", &UISettings::SoundPressed)
        .Method("VibroPressed", &UISettings::VibroPressed)
        .Method("InfoPressed", &UISettings::InfoPressed)
        .Method("RestorePressed", &UISettings::RestorePressed);
}

void UISettings::OnEnable() {
    // A missing key reads as 0, so sound and vibration start unmuted.
    soundMuted = engine::PlayerPrefs::GetInt(SOUND_KEY, 0) == 1;
    vibroMuted = engine::PlayerPrefs::GetInt(VIBRO_KEY, 0) == 1;
    // The panel comes back closed, so it must also count as closed: otherwise the first press
    // after it is shown again would "close" the closed strip and nothing would open.
    settingsOpened = false;
    CloseSettingsInstant();
    UpdateSettings();
}

void UISettings::SettingsPressed() {
    // The flag is changed here and not in OpenSettings or CloseSettings, so calling those directly
    // leaves it as it was.
    if (settingsOpened) {
        settingsOpened = false;
        CloseSettings();
    } else {
        settingsOpened = true;
        OpenSettings();
    }
}

void UISettings::SoundPressed() {
    soundMuted = !soundMuted;
    // Announced before it is stored: a listener should take the new state from the argument, not
    // from PlayerPrefs.
    SoundMuted.Invoke(soundMuted);
    engine::PlayerPrefs::SetInt(SOUND_KEY, soundMuted ? 1 : 0);
    UpdateSettings();
}

void UISettings::VibroPressed() {
    vibroMuted = !vibroMuted;
    VibroMuted.Invoke(vibroMuted);
    engine::PlayerPrefs::SetInt(VIBRO_KEY, vibroMuted ? 1 : 0);
    UpdateSettings();
}

void UISettings::InfoPressed() {}

void UISettings::RestorePressed() {}

void UISettings::UpdateSettings() {
    // An icon changes only when both of its sprites are set; with fewer the image keeps what it
    // shows.
    if (engine::Image* img = vibroImg.Get(); img && vibroSpr.size() >= 2)
        img->sprite = vibroSpr[vibroMuted ? 1 : 0];
    if (engine::Image* img = soundImg.Get(); img && soundSpr.size() >= 2)
        img->sprite = soundSpr[soundMuted ? 1 : 0];
}

void UISettings::OpenSettings() {
    StopMotion();
    if (engine::Image* bg = bgImg.Get())
        engine::UiTweens::Size(bg->rectTransform(), {WIDTH, OPEN_HEIGHT}, 0.2f)
            .SetEase(engine::Ease::Linear)
            .SetUpdate(true);
    if (engine::Image* gear = settimgsImg.Get())
        engine::Tweens::LocalRotate(gear->transform(), {0, 0, OPEN_ANGLE}, 0.3f)
            .SetEase(engine::Ease::OutBack)
            .SetUpdate(true);
    // Each icon starts 0.05 s after the one before, so the last fade, delayed 0.2 s and 0.3 s
    // long, ends half a second after the press.
    AppearImg(vibroImg.Get(), 0.05f);
    AppearImg(soundImg.Get(), 0.1f);
    AppearImg(restoreImg.Get(), 0.15f);
    AppearImg(infoImg.Get(), 0.2f);
    UpdateSettings();
}

void UISettings::AppearImg(engine::Image* img, float delay) {
    if (!img) return;
    // The icon's parent is the button that SetButtonsActive hid, so it must be switched on for the
    // fade to show.
    if (engine::Transform* button = img->transform()->parent())
        button->gameObject()->SetActive(true);
    // A fade left from an earlier opening would otherwise run alongside the new one; StopMotion
    // doesn't cover the icons.
    engine::Tweens::Kill(img);
    img->color = zeroColor;
    engine::UiTweens::Fade(img, 1.0f, 0.3f).SetDelay(delay).SetUpdate(true);
}

void UISettings::CloseSettings() {
    // The buttons vanish at once rather than fading, so they can't be pressed while the strip
    // shrinks.
    SetButtonsActive(false);
    StopMotion();
    if (engine::Image* bg = bgImg.Get())
        engine::UiTweens::Size(bg->rectTransform(), {WIDTH, CLOSED_HEIGHT}, 0.2f)
            .SetEase(engine::Ease::OutSine)
            .SetUpdate(true);
    if (engine::Image* gear = settimgsImg.Get())
        engine::Tweens::LocalRotate(gear->transform(), {0, 0, CLOSED_ANGLE}, 0.3f)
            .SetEase(engine::Ease::OutBack)
            .SetUpdate(true);
}

void UISettings::CloseSettingsInstant() {
    SetButtonsActive(false);
    // Running tweens would overwrite the closed size and angle set below.
    StopMotion();
    if (engine::Image* bg = bgImg.Get()) bg->rectTransform()->SetSizeDelta({WIDTH, CLOSED_HEIGHT});
    if (engine::Image* gear = settimgsImg.Get())
        gear->transform()->SetLocalRotation(engine::Quaternion::Euler(0, 0, CLOSED_ANGLE));
}

void UISettings::SetButtonsActive(bool active) {
    for (const auto& b : {vibroBtn, soundBtn, infoBtn, restoreBtn})
        if (UIButton* button = b.Get()) button->gameObject()->SetActive(active);
}

void UISettings::StopMotion() {
    if (engine::Image* bg = bgImg.Get()) engine::Tweens::Kill(bg->rectTransform());
    if (engine::Image* gear = settimgsImg.Get()) engine::Tweens::Kill(gear->transform());
}

}  // namespace game
