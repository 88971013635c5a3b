// UICustomRateUs: the rate-us panel. It raises the publisher's rating prompt and opens the app's
// store page, whose address is the project's "storeUrl" app setting.
#pragma once

#include <string>

#include "engine/core/class_description.h"
#include "engine/core/component.h"

namespace game {

class UICustomRateUs : public engine::Behaviour {
    HUSHRUN_TYPE(UICustomRateUs, engine::Behaviour)

public:
    // The rating prompt, the panel, and "rate_shown" = 1.
    void ShowRatePopup();
    // The rating prompt and the store page; then the panel closes.
    void RateUs();
    void NoRate();
    void Appear();
    void Fade();
    // "rate_shown" = 1.
    static bool isRateShown();
    static void SetRateShown(bool shown);
    // The store page address from the project settings; empty (and logged) when unset or not an
    // http(s) address, so a broken setting never reaches the system opener.
    static std::string StoreUrl();

    static void Describe(engine::ClassBuilder<UICustomRateUs>& b);
};

}  // namespace game
