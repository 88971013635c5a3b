// KitWrapper forwards; the start-up hook reads the SDK keys from the project settings.
#include "game/services/kit_wrapper.h"

#include <cstdlib>

#include "engine/core/project_settings.h"
#include "game/services/sdk/publisher_sdk.h"

namespace game {

// Forwards ad, analytics, rating and consent calls to the static PublisherSdk functions and keeps
// no state of its own. InitializePublisherSdk builds the configuration from the project settings
// and starts the SDK. Until that has run and its delay has passed, the two availability queries
// answer false.
void KitWrapper::ShowBanner() {
    PublisherSdk::ShowBanner();
}
void KitWrapper::ShowInterstitial(const std::string& place, std::function<void()> onCloseCallback) {
    PublisherSdk::ShowInterstitial(place, std::move(onCloseCallback));
}
bool KitWrapper::IsInterstitialAvailable(const std::string& place) {
    return PublisherSdk::IsInterstitialAvailable(place);
}
void KitWrapper::ShowRewarded(const std::string& place, std::function<void(bool)> onResult) {
    PublisherSdk::ShowRewarded(place, std::move(onResult));
}
bool KitWrapper::isRewardedAvailable(const std::string& place) {
    return PublisherSdk::IsRewardedAvailable(place);
}
void KitWrapper::TrackLevelStarted(int level) {
    PublisherSdk::TrackLevelStarted(level);
}
void KitWrapper::TrackLevelCompleted(int level, int score) {
    PublisherSdk::TrackLevelCompleted(level, score);
}
void KitWrapper::TrackLevelFailed(int level, int score) {
    PublisherSdk::TrackLevelFailed(level, score);
}
void KitWrapper::TrackEvent(const std::string& name) {
    PublisherSdk::TrackEvent(name);
}
void KitWrapper::TrackEvent(const std::string& name, int value) {
    PublisherSdk::TrackEvent(name, {{"value", value}});
}
// The numbers are recorded as value1 and value2, while the one-number overload records value, so
// the two forms leave different keys in the event.
void KitWrapper::TrackEvent(const std::string& name, int value1, int value2) {
    PublisherSdk::TrackEvent(name, {{"value1", value1}, {"value2", value2}});
}
bool KitWrapper::ShowRateApp() {
    return PublisherSdk::ShowRateApp();
}
bool KitWrapper::ShowCustomRateApp() {
    return PublisherSdk::ShowCustomRateApp();
}
bool KitWrapper::isGdprApplicable() {
    return PublisherSdk::HasGdprAnswer() && PublisherSdk::GdprApplies();
}
void KitWrapper::RevokeGdprConsent() {
    PublisherSdk::RevokeGdprConsent();
}

void InitializePublisherSdk(const std::string& dataFolder) {
    const auto& settings = engine::ProjectSettings::Current();
    PublisherSdkConfig config;
    config.appKey = settings.App("sdkAppKey");
    config.attributionApiKey = settings.App("sdkAttributionKey");
    // The loader checked the setting; anything else (tests setting it by hand) gets the default.
    const std::string delay = settings.App("sdkInitDelay", "0.5");
    char* end = nullptr;
    const double seconds = std::strtod(delay.c_str(), &end);
    // The whole text must be a number from 0 to 60: "1.5" gives 1.5 s, while "2s" stops at the s
    // and "61" is out of range, so both give 0.5. The empty test is needed because strtod leaves
    // end on the terminator for empty text, which would otherwise pass as 0.
    config.initDelaySeconds = !delay.empty() && *end == '\0' && seconds >= 0 && seconds <= 60
                                  ? static_cast<float>(seconds)
                                  : 0.5f;
    config.dataFolder = dataFolder;
    PublisherSdk::Init(config);
}

}  // namespace game
