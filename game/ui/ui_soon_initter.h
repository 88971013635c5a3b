// UISoonInitter: spawns the coming-soon animation over its own object when its control is
// pressed; SpawnComingSoon is the spawn the main menu shares.
#pragma once

#include "engine/core/class_description.h"
#include "engine/core/component.h"
#include "engine/core/vector3.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

// Spawns the coming-soon animation over its own object, without recolouring.
class UISoonInitter : public engine::Behaviour {
    HUSHRUN_TYPE(UISoonInitter, engine::Behaviour)

public:
    engine::Vector3 soonShift;
    engine::Ref<engine::GameObject> animationComingSoon;

    void ComingSoonUpdate();

    static void Describe(engine::ClassBuilder<UISoonInitter>& b);
};

// A copy of `animation` at anchor + shift under `parent`, turned like its parent, destroyed
// after `lifetime` seconds. Null when there is no animation.
engine::GameObject* SpawnComingSoon(engine::GameObject* animation, engine::Transform* anchor,
                                    const engine::Vector3& shift, engine::Transform* parent,
                                    float lifetime);

}  // namespace game
