// SavePoint: a mid-level marker that lights up the first time the character passes it. It
// stores nothing: no position or level state is saved.
#pragma once

#include <memory>

#include "engine/core/object.h"
#include "game/flow/check_point.h"
#include "game/flow/level_loader.h"
#include "kitbag/variables/integer_reference.h"

namespace engine {
class GameObject;
class MeshRenderer;
class Material;
}  // namespace engine

namespace game {

class Waypoint;

class SavePoint : public CheckPoint {
    HUSHRUN_TYPE(SavePoint, CheckPoint)

public:
    // Carried for authoring; nothing reads them.
    engine::Ref<Waypoint> toSpawn;
    kitbag::IntegerReference checkpointN;
    engine::Ref<LevelLoader> loader;
    // Shown once the point is lit.
    engine::Ref<engine::GameObject> glow;
    // The button mesh whose first material becomes btnOn.
    engine::Ref<engine::MeshRenderer> btnRender;
    std::shared_ptr<engine::Material> btnOn;

    void Activate() override;
    // Lights once: the lit material, the glow, and unless instant the glow's elastic pop.
    void ActivateVisual(bool instant) override;

    static void Describe(engine::ClassBuilder<SavePoint>& b);

private:
    static constexpr float GLOW_START_SCALE = 0.2f;
    static constexpr float GLOW_POP_TIME = 0.4f;
};

}  // namespace game
