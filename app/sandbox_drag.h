// SandboxDrag: lets a finger or the mouse push the sandbox's bodies around. A press on a dynamic
// body grabs it; while held, the body is pulled towards the point under the pointer on the
// horizontal plane at its height; release lets it go.
#pragma once

#include "engine/core/component.h"
#include "engine/core/vector3.h"

namespace engine {
class Rigidbody;
}

namespace app {

class SandboxDrag : public engine::Behaviour {
    HUSHRUN_TYPE(SandboxDrag, engine::Behaviour)

public:
    // Pull strength: the body's horizontal velocity is this times its distance to the pointer.
    float pull = 8.0f;
    // Upper bound of the pull's speed, in metres per second.
    float maxSpeed = 12.0f;

    void Update() override;
    static void Describe(engine::ClassBuilder<SandboxDrag>& b);

private:
    engine::Ref<engine::Rigidbody> held_;
    float heldHeight_ = 0;
};

}  // namespace app
