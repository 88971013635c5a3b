// Level number to scene, and the load.
#include "game/flow/level_loader.h"

#include <string>

#include "engine/core/scene_manager.h"
#include "kitbag/utils/d_log.h"

namespace game {

// Maps a level number to a valid index for a list of `count` scenes. With four scenes, levels 0 to
// 3 play their own entries, then level 4 gives (4 - 1) % 3 + 1 = 1, level 6 gives 3 and level 7
// gives 1 again.
int LevelLoader::SceneIndexFor(int level, int count) {
    if (count <= 0) return -1;
    if (level <= 0) return 0;
    if (level < count) return level;
    // The modulus below would be zero with a single entry.
    if (count == 1) return 0;
    return (level - 1) % (count - 1) + 1;
}

void LevelLoader::LoadCurrentLevel() {
    hasMenu.SetValue(true);
    const int v = levelN.Value();
    const int count = static_cast<int>(scenes.size());
    if (v < 0 || (count == 1 && v > 0))
        kitbag::DLog::Error("level " + std::to_string(v) + " cannot be served by " +
                                std::to_string(count) + " scene(s); loading the first",
                            this);
    const int index = SceneIndexFor(v, count);
    // Load indexes the list unchecked, so -1 must stop here.
    if (index < 0) {
        kitbag::DLog::Error("the level list is empty", this);
        return;
    }
    Load(index);
}

void LevelLoader::Load(int n) {
    engine::SceneManager::LoadScene(scenes[static_cast<size_t>(n)].scenePath,
                                    engine::LoadSceneMode::Single);
}

HUSHRUN_REGISTER_TYPE(LevelLoader)

}  // namespace game
