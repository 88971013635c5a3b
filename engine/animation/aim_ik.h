// AimIK: after animation, in late update, turns a chain of bones so that an axis of the last bone
// points at a target. The bones share the turn (each takes an equal part of what is left, the last
// finishes it), then each bone's result is blended with its animated pose by `weight`.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/quaternion.h"
#include "engine/core/vector3.h"

namespace engine {

class Transform;

class AimIK : public Behaviour {
    HUSHRUN_TYPE(AimIK, Behaviour)

public:
    Ref<Transform> target;
    float weight = 1;  // 0..1
    // From the root of the chain to the bone that aims.
    std::vector<Ref<Transform>> bones;
    // The last bone's local axis that should point at the target.
    Vector3 axis = Vector3::forward;

    // Makes room for the chain's pose: a guard's aim is switched on in play, at first sight.
    void Awake() override;
    void LateUpdate() override;

    static void Describe(ClassBuilder<AimIK>& b);

private:
    std::vector<Quaternion> animated_;  // the chain's local rotations before solving
};

}  // namespace engine
