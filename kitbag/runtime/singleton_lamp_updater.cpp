// SingletonLampUpdater: registration and the per-frame fade.
#include "kitbag/runtime/singleton_lamp_updater.h"

#include <algorithm>

#include "engine/core/time.h"
#include "kitbag/utils/d_log.h"

namespace kitbag {

// Lamps enter through the static call, which forwards to the current instance, and Update then
// steps each one once per frame.
HUSHRUN_REGISTER_TYPE(SingletonLampUpdater)

void SingletonLampUpdater::AddLamp(const std::shared_ptr<Lamp>& l) {
    SingletonLampUpdater* updater = instance().Get();
    if (!updater) {
        DLog::Error("No lamp updater in the scene; the lamp is not registered", DLog::Level::Normal,
                    nullptr, "LAMP (KB)");
        return;
    }
    updater->_AddLamp(l);
}

void SingletonLampUpdater::_AddLamp(const std::shared_ptr<Lamp>& l) {
    // Update dereferences every entry unchecked, so null must stay out. A lamp listed twice would
    // fade twice per frame, 0.04 instead of 0.02.
    if (!l || std::find(lamps.begin(), lamps.end(), l) != lamps.end()) return;
    lamps.push_back(l);
}

void SingletonLampUpdater::Update() {
    const float deltaTime = engine::Time::deltaTime;
    for (const auto& l : lamps) l->UpdateLights(deltaTime);
}

}  // namespace kitbag
