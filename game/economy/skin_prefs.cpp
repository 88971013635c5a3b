// SkinPrefs: the skin keys.
#include "game/economy/skin_prefs.h"

#include "engine/prefs/player_prefs.h"

namespace game {

// Builds the key strings for skins and reads states and equipped indices from PlayerPrefs, with 0
// for an absent key. Saved values are found by these exact strings, so changing a format loses
// them.
std::string SkinPrefs::SkinKey(int group, int index) {
    return "skin_" + std::to_string(group) + "_" + std::to_string(index);
}

std::string SkinPrefs::CurrentKey(int group) {
    return "currentSkin_" + std::to_string(group);
}

std::string SkinPrefs::PageCostKey(int page) {
    return "page_cost_" + std::to_string(page);
}

int SkinPrefs::State(int group, int index) {
    return engine::PlayerPrefs::GetInt(SkinKey(group, index), 0);
}

int SkinPrefs::Equipped(int group) {
    return engine::PlayerPrefs::GetInt(CurrentKey(group), 0);
}

}  // namespace game
