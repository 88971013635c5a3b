// UICustomRateUs's prompt, store page and shown flag.
#include "game/ui/ui_custom_rate_us.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/project_settings.h"
#include "engine/prefs/player_prefs.h"
#include "game/services/kit_wrapper.h"
#include "kitbag/utils/d_log.h"

namespace game {

// Opens and closes the rate-us panel by switching its game object on and off. ShowRatePopup raises
// the rating prompt, opens the panel and records in the player prefs that it was shown; RateUs and
// NoRate are the two ways out, and both end in Fade. The store address is checked each time it is
// asked for.
void UICustomRateUs::ShowRatePopup() {
    KitWrapper::ShowCustomRateApp();
    Appear();
    SetRateShown(true);
}

void UICustomRateUs::RateUs() {
    KitWrapper::ShowCustomRateApp();
    const std::string url = StoreUrl();
    // StoreUrl has already logged a bad address; the panel closes either way.
    if (!url.empty()) engine::Application::OpenURL(url);
    Fade();
}

void UICustomRateUs::NoRate() {
    Fade();
}

void UICustomRateUs::Appear() {
    gameObject()->SetActive(true);
}

void UICustomRateUs::Fade() {
    gameObject()->SetActive(false);
}

bool UICustomRateUs::isRateShown() {
    // A missing key reads as 0, so a new player counts as not yet asked.
    return engine::PlayerPrefs::GetInt("rate_shown", 0) == 1;
}

void UICustomRateUs::SetRateShown(bool shown) {
    engine::PlayerPrefs::SetInt("rate_shown", shown ? 1 : 0);
}

std::string UICustomRateUs::StoreUrl() {
    const std::string url = engine::ProjectSettings::Current().App("storeUrl");
    if (url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0) return url;
    kitbag::DLog::Error("the project's storeUrl is not an http(s) address: '" + url + "'");
    return "";
}

void UICustomRateUs::Describe(engine::ClassBuilder<UICustomRateUs>& b) {
    b.Method("ShowRatePopup", &UICustomRateUs::ShowRatePopup)
        .Method("RateUs", &UICustomRateUs::RateUs)
        .Method("NoRate", &UICustomRateUs::NoRate)
        .Method("Appear", &UICustomRateUs::Appear)
        .Method("Fade", &UICustomRateUs::Fade);
}

HUSHRUN_REGISTER_TYPE(UICustomRateUs)

}  // namespace game
