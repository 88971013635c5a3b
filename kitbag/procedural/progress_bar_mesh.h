// ProgressBarMesh: a ring-sector progress indicator that fills clockwise from its local +x axis
// as its value goes from 0 to 1. It rebuilds late in the frame, only when the value has moved by
// more than 0.005 since the last build (at start it is compared with 0).
#pragma once

#include "engine/core/class_description.h"
#include "kitbag/procedural/geometry_generator.h"
#include "kitbag/variables/float_reference.h"

namespace kitbag {

class ProgressBarMesh : public GeometryGenerator {
    HUSHRUN_TYPE(ProgressBarMesh, GeometryGenerator)

public:
    float R0 = 0.0f;  // inner radius
    float R1 = 0.0f;  // outer radius
    // The filled fraction, 1 for a full ring.
    FloatReference value;

    // 64 quads from -360 value degrees up to 0.
    void ConstructMesh() override;
    void LateUpdate() override;

    static void Describe(engine::ClassBuilder<ProgressBarMesh>& b);

private:
    static constexpr int SIDES = 64;
    static constexpr float REBUILD_STEP = 0.005f;
    float valueOld = 0.0f;  // the value of the last build
};

}  // namespace kitbag
