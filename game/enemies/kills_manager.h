// KillsManager: the kill referee. The character reaches it for the noise of a killing jump's
// landing; the rest is filled in with the guards' work.
#pragma once

#include "engine/core/class_description.h"
#include "kitbag/runtime/singleton_mono.h"

namespace game {

class KillsManager : public kitbag::SingletonMono<KillsManager> {
    HUSHRUN_TYPE(KillsManager, kitbag::SingletonMono<KillsManager>)

public:
    // A noise at the character's position (a killing jump's landing).
    void SetLandingNoise();

    static void Describe(engine::ClassBuilder<KillsManager>& b);
};

}  // namespace game
