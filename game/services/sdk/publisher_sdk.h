// The publisher SDK, as an offline stand-in: it reports initialised after a configurable delay,
// appends analytics events as JSON lines to events.jsonl in the data folder, counts interstitials,
// banners and rating prompts, and serves remote configuration from remote_config.json.
#pragma once

#include <functional>
#include <map>
#include <string>

namespace game {

struct PublisherSdkConfig {
    std::string appKey;        // 7 lower-case characters
    std::string bannerAdUnit;  // ad-unit ids: empty for this game
    std::string interstitialAdUnit;
    std::string rewardedAdUnit;
    std::string attributionApiKey;  // 32 upper-case letters and digits
    // Seconds of unscaled time from Init until isInitialized turns true.
    float initDelaySeconds = 0.5f;
    // Folder of events.jsonl and remote_config.json; "" keeps events in memory only.
    std::string dataFolder;
};

class PublisherSdk {
public:
    // Starts initialisation. A config with a malformed key is refused with a log line and the
    // SDK never initialises (as a real SDK would with a bad key).
    static void Init(const PublisherSdkConfig& config);
    static bool isInitialized();
    // Forgets everything (tests, and before a second Init).
    static void Shutdown();

    static void TrackEvent(const std::string& name, const std::map<std::string, long>& values = {});
    static void TrackLevelStarted(int level);
    static void TrackLevelCompleted(int level, int score);
    static void TrackLevelFailed(int level, int score);

    static void ShowBanner();
    static bool IsInterstitialAvailable(const std::string& place);
    static void ShowInterstitial(const std::string& place, std::function<void()> onClose);
    static bool IsRewardedAvailable(const std::string& place);
    static void ShowRewarded(const std::string& place, std::function<void(bool)> onResult);
    static bool ShowRateApp();
    static bool ShowCustomRateApp();
    // Unknown until the player has answered; this stand-in never asks.
    static bool HasGdprAnswer() { return false; }
    static bool GdprApplies() { return false; }
    static void RevokeGdprConsent();

    // A remote configuration value, or `fallback` when the file is absent, unreadable or lacks
    // the key, or the key holds anything but a whole number that fits an int (an unreadable file
    // is logged once).
    static int GetRemoteInt(const std::string& key, int fallback);

    // Counters for tests and the desktop overlay.
    struct Counters {
        int interstitials = 0;
        int banners = 0;
        int rateApp = 0;
        int customRateApp = 0;
        int rewarded = 0;
        int events = 0;
        int eventsDropped = 0;  // not written to events.jsonl (a full disk)
    };
    static const Counters& counters();
};

}  // namespace game
