// CurrencyStore: validated reads of the coin balances.
#include "game/economy/currency_store.h"

#include <climits>
#include <cstdint>
#include <map>

#include "engine/core/log.h"
#include "engine/prefs/player_prefs.h"

namespace game {

namespace {

enum class KeyState { Sound, Missing, Damaged };

// What was last said about each key, so a counter that reads every change does not repeat the
// warning; a sound read clears it.
std::map<std::string, KeyState, std::less<>>& Reported() {
    static std::map<std::string, KeyState, std::less<>> reported;
    return reported;
}

void Report(const std::string& key, KeyState state) {
    auto& reported = Reported();
    auto it = reported.find(key);
    if (state == KeyState::Sound) {
        if (it != reported.end()) reported.erase(it);
        return;
    }
    if (it != reported.end() && it->second == state) return;
    reported[key] = state;
    engine::Log::Warning("Currency",
                         state == KeyState::Missing
                             ? "no stored balance under \"" + key + "\": it counts as 0"
                             : "the stored balance under \"" + key +
                                   "\" is damaged (not a non-negative whole number): it counts as "
                                   "0 until the next change is saved");
}

}  // namespace

int CurrencyStore::Read(const std::string& key) {
    if (!engine::PlayerPrefs::HasKey(key)) {
        Report(key, KeyState::Missing);
        return 0;
    }
    // A key of another type gives whichever default is asked for.
    const int a = engine::PlayerPrefs::GetInt(key, 0);
    const int b = engine::PlayerPrefs::GetInt(key, -1);
    if (a != b || a < 0) {
        Report(key, KeyState::Damaged);
        return 0;
    }
    Report(key, KeyState::Sound);
    return a;
}

void CurrencyStore::Write(const std::string& key, int balance) {
    engine::PlayerPrefs::SetInt(key, balance < 0 ? 0 : balance);
    Report(key, KeyState::Sound);
}

int CurrencyStore::Sum(int balance, int count) {
    const int64_t sum = static_cast<int64_t>(balance) + count;
    if (sum < 0) return 0;
    if (sum > INT_MAX) return INT_MAX;
    return static_cast<int>(sum);
}

}  // namespace game
