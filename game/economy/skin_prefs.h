// SkinPrefs: the preference keys of skins. A skin key holds 1 when owned (absent or 0: locked;
// any other value counts as neither); an equipped key holds the equipped prefsIndex (default 0);
// a page counter counts the random unlocks made on that page index (all groups share it).
#pragma once

#include <string>

namespace game {

class SkinPrefs {
public:
    static constexpr int GROUPS = 3;

    // "skin_" + group + "_" + index.
    static std::string SkinKey(int group, int index);
    // "currentSkin_" + group.
    static std::string CurrentKey(int group);
    // "page_cost_" + page.
    static std::string PageCostKey(int page);

    // The stored state of a skin (0 when absent).
    static int State(int group, int index);
    static bool IsOwned(int group, int index) { return State(group, index) == 1; }
    // The equipped prefsIndex of a group (0 when absent).
    static int Equipped(int group);
};

}  // namespace game
