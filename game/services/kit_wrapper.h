// The game's one door to the publisher SDK: every operation forwards unchanged.
#pragma once

#include <functional>
#include <string>

namespace game {

class KitWrapper {
public:
    static void ShowBanner();
    static void ShowInterstitial(const std::string& place,
                                 std::function<void()> onCloseCallback = {});
    static bool IsInterstitialAvailable(const std::string& place);
    static void ShowRewarded(const std::string& place, std::function<void(bool)> onResult);
    static bool isRewardedAvailable(const std::string& place);
    // Levels are counted from 1 here.
    static void TrackLevelStarted(int level);
    static void TrackLevelCompleted(int level, int score);
    static void TrackLevelFailed(int level, int score);
    static void TrackEvent(const std::string& name);
    static void TrackEvent(const std::string& name, int value);
    static void TrackEvent(const std::string& name, int value1, int value2);
    static bool ShowRateApp();
    static bool ShowCustomRateApp();
    // True only when the SDK has an answer and it is yes.
    static bool isGdprApplicable();
    static void RevokeGdprConsent();
};

// The start-up hook: builds the SDK configuration from the project's settings and calls the
// SDK's init, before the first scene loads.
void InitializePublisherSdk(const std::string& dataFolder);

}  // namespace game
