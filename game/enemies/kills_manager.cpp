// KillsManager's landing noise.
#include "game/enemies/kills_manager.h"

namespace game {

// The noise event and its listeners come with the guards; until then a landing is silent.
void KillsManager::SetLandingNoise() {}

void KillsManager::Describe(engine::ClassBuilder<KillsManager>& b) {
    b.Method("SetLandingNoise", &KillsManager::SetLandingNoise);
}

HUSHRUN_REGISTER_TYPE(KillsManager)

}  // namespace game
