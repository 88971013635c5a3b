// ProgressBarMesh: its geometry and the late-frame rebuild check.
#include "kitbag/procedural/progress_bar_mesh.h"

#include <cmath>

namespace kitbag {

// Draws a value as a ring sector, rebuilding from LateUpdate when the value has moved far enough.
HUSHRUN_REGISTER_TYPE(ProgressBarMesh)

void ProgressBarMesh::ConstructMesh() {
    // A value of 0.25 sweeps from -90 to 0 degrees.
    GenerateRingSectorUV(R0, R1, value.Value() * -360.0f, 0.0f, SIDES);
}

void ProgressBarMesh::LateUpdate() {
    const float v = value.Value();
    if (std::fabs(v - valueOld) > REBUILD_STEP) {
        // Stored only on a rebuild, so small changes add up until they pass the step.
        valueOld = v;
        GenerateMesh(true);
    }
}

void ProgressBarMesh::Describe(engine::ClassBuilder<ProgressBarMesh>& b) {
    b.Field("R0", &ProgressBarMesh::R0)
        .Field("R1", &ProgressBarMesh::R1)
        .Field("value", &ProgressBarMesh::value);
}

}  // namespace kitbag
