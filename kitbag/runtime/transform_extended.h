// TransformExtended: every frame, drives its object's position, rotation and scale from shared
// vector variables, or writes them into those variables, each channel chosen on its own, in the
// order position, rotation, scale. Rotations travel as Euler angles in degrees.
//
// Choice of ours: a SetGlobal scale leaves an axis alone while the world scale on that axis is
// zero (there is no local scale that reaches the value).
#pragma once

#include <cstdint>

#include "engine/core/class_description.h"
#include "engine/core/component.h"
#include "kitbag/variables/vector3_reference.h"

namespace kitbag {

class TransformExtended : public engine::Behaviour {
    HUSHRUN_TYPE(TransformExtended, engine::Behaviour)

public:
    enum class UpdaterStyle : int32_t {
        DoNothing = 0,
        SetGlobal = 1,   // the world value becomes the variable's
        SetLocal = 2,    // the local value becomes the variable's
        ReadGlobal = 3,  // the variable becomes the world value
        ReadLocal = 4,   // the variable becomes the local value
    };

    UpdaterStyle updPosition = UpdaterStyle::DoNothing;
    UpdaterStyle updRotation = UpdaterStyle::DoNothing;
    UpdaterStyle updScale = UpdaterStyle::DoNothing;
    Vector3Reference position;
    // Euler angles, degrees.
    Vector3Reference rotation;
    Vector3Reference scale;

    void Update() override;

    static void Describe(engine::ClassBuilder<TransformExtended>& b);
};

}  // namespace kitbag
