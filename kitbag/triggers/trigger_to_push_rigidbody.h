// TriggerToPushRigidbody: pushes a body when its Vector2 trigger is raised. The trigger's
// position is read as a point in units of the screen width (x from 0 to 1, y from 0 to
// height/width); its offset from the screen centre, made at least minAmplitude long, becomes an
// instant impulse in the ground plane (screen x to world x, screen y to world z). The screen is
// the main camera's, or the whole screen when there is no main camera.
#pragma once

#include "engine/core/class_description.h"
#include "engine/core/component.h"
#include "engine/physics/rigidbody.h"
#include "kitbag/triggers/vector2_trigger.h"

namespace kitbag {

class TriggerToPushRigidbody : public engine::Behaviour {
    HUSHRUN_TYPE(TriggerToPushRigidbody, engine::Behaviour)

public:
    float forcePower = 5;
    // The shortest offset a push uses (a shorter one is stretched to it).
    float minAmplitude = 3;
    engine::Ref<engine::Rigidbody> targetBody;
    engine::Ref<Vector2Trigger> pushTrigger;

    void Start() override;

    // Fields: forcePower, minAmplitude, targetBody, pushTrigger.
    static void Describe(engine::ClassBuilder<TriggerToPushRigidbody>& b);

private:
    void Pushed();
};

}  // namespace kitbag
