// CheckPoint: the base of the level's trigger points (save points, the end point). It notices
// the character entering its trigger volume and asks the point to act.
#pragma once

#include "engine/core/class_description.h"
#include "engine/core/component.h"

namespace engine {
class Collider;
}

namespace game {

class CheckPoint : public engine::Behaviour {
    HUSHRUN_TYPE(CheckPoint, engine::Behaviour)

public:
    // Shows the point as lit; `instant` skips the animation.
    virtual void ActivateVisual(bool instant) = 0;
    // What the point does when the character enters it.
    virtual void Activate() = 0;

    bool IsActive() const { return active; }

    // Every entry of a body carrying a Character logs and activates; other bodies do nothing.
    void OnTriggerEnter(engine::Collider* other) override;

    static void Describe(engine::ClassBuilder<CheckPoint>&) {}

protected:
    bool active = false;
};

}  // namespace game
