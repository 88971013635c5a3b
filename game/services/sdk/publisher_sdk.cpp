// The offline publisher SDK: events as JSON lines, remote values from a file, counted ad calls.
#include "game/services/sdk/publisher_sdk.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <cstdint>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/engine.h"
#include "engine/core/json_document.h"
#include "engine/core/file_io.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace game {

namespace {

struct State {
    bool started = false;
    bool refused = false;
    double readyAt = 0;  // unscaled clock
    PublisherSdkConfig config;
    PublisherSdk::Counters counters;
    bool initLogged = false;
    std::optional<engine::JsonDocument> remote;  // loaded on first use
    bool remoteLoaded = false;
    bool eventsChecked = false;  // the file's tail was looked at
    bool eventsFailing = false;  // a failed write was logged; quiet until one succeeds
};

State& S() {
    static State s;
    return s;
}

const char* kSource = "PublisherSDK";

bool AllOf(const std::string& s, size_t length, int (*ok)(int)) {
    if (s.size() != length) return false;
    for (unsigned char c : s)
        if (!ok(c)) return false;
    return true;
}
int IsLowerAlpha(int c) {
    return std::islower(c);
}
int IsUpperAlnum(int c) {
    return std::isupper(c) || std::isdigit(c);
}

// A file ending in a partial line (a crash or a full disk mid-write) has that line cut off, so
// the next event starts a line of its own.
void RepairTail(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return;  // not there yet
    struct stat st {};
    off_t end = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? st.st_size : 0;
    off_t keep = end;
    char buffer[4096];
    while (keep > 0) {
        const off_t from = std::max<off_t>(0, keep - static_cast<off_t>(sizeof buffer));
        const ssize_t n = ::pread(fd, buffer, static_cast<size_t>(keep - from), from);
        if (n <= 0) break;
        ssize_t k = n;
        while (k > 0 && buffer[k - 1] != '\n') --k;
        if (k > 0) {
            keep = from + k;
            break;
        }
        keep = from;
    }
    if (keep != end) {
        if (::ftruncate(fd, keep) == 0)
            engine::Log::Warning(kSource, path + " ended in a partial line of " +
                                              std::to_string(end - keep) + " bytes; cut it off");
        else
            engine::Log::Warning(
                kSource,
                path + " ends in a partial line that cannot be cut off: " + std::strerror(errno));
    }
    ::close(fd);
}

// Writes one whole line, or nothing: a write that fails part way is cut back off.
bool AppendLine(const std::string& path, const std::string& text, std::string& error) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = std::string("cannot open: ") + std::strerror(errno);
        return false;
    }
    const off_t before = ::lseek(fd, 0, SEEK_END);
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = std::string("cannot write: ") + std::strerror(n < 0 ? errno : ENOSPC);
            if (before >= 0 && ::ftruncate(fd, before) != 0) {
                // The torn line stays; the next session's open cuts it off.
            }
            ::close(fd);
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    if (::close(fd) != 0) {
        error = std::string("cannot write: ") + std::strerror(errno);
        return false;
    }
    return true;
}

void Append(const nlohmann::json& line) {
    auto& s = S();
    ++s.counters.events;
    if (s.config.dataFolder.empty()) return;
    const std::string path = s.config.dataFolder + "/events.jsonl";
    if (!s.eventsChecked) {
        s.eventsChecked = true;
        RepairTail(path);
    }
    std::string error;
    if (!AppendLine(path, line.dump() + '\n', error)) {
        ++s.counters.eventsDropped;
        if (!s.eventsFailing)
            engine::Log::Warning(kSource,
                                 "analytics events are not being saved: " + path + ": " + error);
        s.eventsFailing = true;
        return;
    }
    if (s.eventsFailing) engine::Log::Info(kSource, "analytics events are saved again");
    s.eventsFailing = false;
}

void Event(const std::string& name, nlohmann::json extra = nlohmann::json::object()) {
    extra["event"] = name;
    extra["time"] = engine::Time::realtimeExact;
    Append(extra);
}

// Initialisation completes lazily, the first time anyone asks after the delay.
bool CheckReady() {
    auto& s = S();
    if (!s.started || s.refused) return false;
    if (engine::Time::unscaledTimeExact + 1e-9 < s.readyAt) return false;
    if (!s.initLogged) {
        s.initLogged = true;
        Event("sdk_initialized", {{"appKey", s.config.appKey}});
        engine::Log::Info(kSource, "initialised");
    }
    return true;
}

// Finishes initialisation on time even when nobody asks, so the events file shows it.
class SdkClock : public engine::Subsystem {
public:
    void ReadInput() override { CheckReady(); }
};
SdkClock sdkClock;

const engine::JsonDocument* Remote() {
    auto& s = S();
    if (!s.remoteLoaded) {
        s.remoteLoaded = true;
        if (!s.config.dataFolder.empty()) {
            std::string path = s.config.dataFolder + "/remote_config.json";
            std::error_code ec;
            if (std::filesystem::exists(path, ec)) {
                // Absent: the defaults, silently. Unreadable or not an object: the defaults, said.
                std::vector<engine::ContentError> errors;
                engine::JsonDocument doc;
                if (!doc.Load(path, errors) || !doc.Root().IsObject())
                    engine::Log::Warning(kSource, (errors.empty() ? path + ": not a JSON object"
                                                                  : errors[0].ToString()) +
                                                      "; using defaults");
                else
                    s.remote = std::move(doc);
            }
        }
    }
    return s.remote ? &*s.remote : nullptr;
}

}  // namespace

void PublisherSdk::Init(const PublisherSdkConfig& config) {
    Shutdown();
    auto& s = S();
    s.config = config;
    s.started = true;
    if (!AllOf(config.appKey, 7, IsLowerAlpha) ||
        !AllOf(config.attributionApiKey, 32, IsUpperAlnum)) {
        s.refused = true;
        engine::Log::Error(kSource,
                           "refused to initialise: the app key must be 7 lower-case letters and "
                           "the attribution key 32 upper-case letters or digits (see the sdk "
                           "settings in content/project.json)");
        return;
    }
    s.readyAt = engine::Time::unscaledTimeExact + std::max(0.0f, config.initDelaySeconds);
    engine::Engine::AddSubsystem(&sdkClock, 0);
    Event("sdk_init_started", {{"delay", config.initDelaySeconds}});
}

bool PublisherSdk::isInitialized() {
    return CheckReady();
}

void PublisherSdk::Shutdown() {
    S() = State();
}

void PublisherSdk::TrackEvent(const std::string& name, const std::map<std::string, long>& values) {
    nlohmann::json extra = nlohmann::json::object();
    for (const auto& [k, v] : values) extra[k] = v;
    Event(name, extra);
}

void PublisherSdk::TrackLevelStarted(int level) {
    Event("level_started", {{"level", level}});
}
void PublisherSdk::TrackLevelCompleted(int level, int score) {
    Event("level_completed", {{"level", level}, {"score", score}});
}
void PublisherSdk::TrackLevelFailed(int level, int score) {
    Event("level_failed", {{"level", level}, {"score", score}});
}

void PublisherSdk::ShowBanner() {
    ++S().counters.banners;
    Event("banner_shown");
    engine::Log::Info(kSource, "banner shown");
}

bool PublisherSdk::IsInterstitialAvailable(const std::string&) {
    return CheckReady();
}

void PublisherSdk::ShowInterstitial(const std::string& place, std::function<void()> onClose) {
    ++S().counters.interstitials;
    Event("interstitial_shown", {{"place", place}});
    engine::Log::Info(kSource, "interstitial " + place);
    if (onClose) onClose();
}

bool PublisherSdk::IsRewardedAvailable(const std::string&) {
    return CheckReady();
}

void PublisherSdk::ShowRewarded(const std::string& place, std::function<void(bool)> onResult) {
    ++S().counters.rewarded;
    Event("rewarded_shown", {{"place", place}});
    if (onResult) onResult(true);
}

bool PublisherSdk::ShowRateApp() {
    ++S().counters.rateApp;
    Event("rate_app_shown");
    return true;
}

bool PublisherSdk::ShowCustomRateApp() {
    ++S().counters.customRateApp;
    Event("custom_rate_app_shown");
    return true;
}

void PublisherSdk::RevokeGdprConsent() {
    Event("gdpr_consent_revoked");
}

int PublisherSdk::GetRemoteInt(const std::string& key, int fallback) {
    const engine::JsonDocument* r = Remote();
    if (!r) return fallback;
    // Views point at their parent view: the root must outlive the member.
    const engine::DataValue root = r->Root();
    const engine::DataValue value = root.Member(key);
    if (!value.IsPresent()) return fallback;
    // Anything but a whole number that fits an int (a string, 1.5, 1e10) is as unusable as a
    // missing key: the default, not a converted or wrapped value.
    std::vector<engine::ContentError> ignored;
    engine::ReadContext ctx(ignored);
    int v = fallback;
    return ctx.Read(value, v) ? v : fallback;
}

const PublisherSdk::Counters& PublisherSdk::counters() {
    return S().counters;
}

}  // namespace game
