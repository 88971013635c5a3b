// SeeThroughObject: an obstruction with a normal and a see-through version. The camera's
// ObstructionScanner switches it to see-through whenever it stands between the camera and the
// character; it switches itself back 0.5 s (scaled time) after the last such hit.
//
// Put the collider on the object that carries this component, not on either version, so the
// scanner keeps hitting it while the versions swap. Switching activates one version and
// deactivates the other; an empty version link is skipped. The timer counts the frames after
// the last hit, so the return does not depend on whether the scanner or the object runs first.
#pragma once

#include "engine/core/class_description.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace game {

class SeeThroughObject : public engine::Behaviour {
    HUSHRUN_TYPE(SeeThroughObject, engine::Behaviour)

public:
    // Seconds without a hit after which the normal version comes back.
    static constexpr float SHOW_DELAY = 0.5f;

    // The see-through version is showing.
    bool hidden = false;
    // Active while hidden.
    engine::Ref<engine::GameObject> hiddenObj;
    // Active while not hidden.
    engine::Ref<engine::GameObject> shownObj;
    // Seconds since the scanner last hit this object.
    float hideTimer = 0;

    // toHidden restarts the timer; a change of state swaps the versions.
    void Switch(bool toHidden);
    void LateUpdate() override;

    static void Describe(engine::ClassBuilder<SeeThroughObject>& b);

private:
    int hitFrame_ = -1;  // the frame of the last Switch(true)
};

}  // namespace game
