// LevelLoader: the ordered level scenes and the mapping of the persisted level number onto them.
// Entry 0 is played only at level 0; after the last entry the levels cycle through entries 1 and
// up. Lists that cannot serve the number (empty, or one entry for a level above 0) and negative
// numbers are logged and fall back to entry 0 where there is one.
#pragma once

#include <vector>

#include "engine/core/class_description.h"
#include "engine/core/data_asset.h"
#include "kitbag/utils/scene_reference.h"
#include "kitbag/variables/boolean_reference.h"
#include "kitbag/variables/integer_reference.h"

namespace game {

class LevelLoader : public engine::DataAsset {
    HUSHRUN_TYPE(LevelLoader, engine::DataAsset)

public:
    // Current level number, from 0; normally bound to a persisted variable.
    kitbag::IntegerReference levelN;
    // Carried by the asset; nothing at run time reads it.
    kitbag::IntegerReference startPoint;
    kitbag::IntegerReference waypointKills;
    // Set true on every entry through LoadCurrentLevel; the death screen clears it.
    kitbag::BooleanReference hasMenu;
    std::vector<kitbag::SceneReference> scenes;
    bool debugLevel = false;
    int levelToLoad = 0;

    // Marks a fresh level entry and loads the scene of the current level number.
    void LoadCurrentLevel();
    // The entry of `scenes` a level number maps to; -1 when the list is empty.
    static int SceneIndexFor(int level, int count);

    static void Describe(engine::ClassBuilder<LevelLoader>& b) {
        b.Field("levelN", &LevelLoader::levelN)
            .Field("startPoint", &LevelLoader::startPoint)
            .Field("waypointKills", &LevelLoader::waypointKills)
            .Field("hasMenu", &LevelLoader::hasMenu)
            .Field("scenes", &LevelLoader::scenes)
            .Field("debugLevel", &LevelLoader::debugLevel)
            .Field("levelToLoad", &LevelLoader::levelToLoad);
    }

private:
    // Single-scene load of scenes[n].
    void Load(int n);
};

}  // namespace game
