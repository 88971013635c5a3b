// SingletonLampUpdater: the scene's registry of lamps. Choices of ours: the registry shares
// ownership of its lamps (so a lamp dropped by its maker cannot dangle here), the static AddLamp
// reaches the instance (and is dropped with a DLog error under "LAMP (KB)" when there is none),
// and every frame it fades each lamp by the frame's scaled step, so a flash ends by itself.
#pragma once

#include <memory>
#include <vector>

#include "kitbag/runtime/lamp.h"
#include "engine/core/class_description.h"
#include "kitbag/runtime/singleton_mono.h"

namespace kitbag {

class SingletonLampUpdater : public SingletonMono<SingletonLampUpdater> {
    HUSHRUN_TYPE(SingletonLampUpdater, SingletonMono<SingletonLampUpdater>)

public:
    // In the order they were added, each once.
    std::vector<std::shared_ptr<Lamp>> lamps;

    // Adds the lamp to the instance's registry.
    static void AddLamp(const std::shared_ptr<Lamp>& l);

    void Update() override;

    // Nothing authored: lamps are added by code.
    static void Describe(engine::ClassBuilder<SingletonLampUpdater>&) {}

private:
    // Adds l unless it is already there (or null).
    void _AddLamp(const std::shared_ptr<Lamp>& l);
};

}  // namespace kitbag
