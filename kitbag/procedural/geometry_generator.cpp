// GeometryGenerator: the shape operations.
#include "kitbag/procedural/geometry_generator.h"

#include "engine/core/mathf.h"
#include "kitbag/utils/helper.h"

namespace kitbag {

// Turns radii and angles into fans and quads through the Add operations of MeshGenerator. Fraction
// spreads sidesN points over the sweep and Point places them on a circle, while the ring shapes
// join each point to the one before it. A shape is written during a build, from ConstructMesh, and
// expects the buffers to be ready.
HUSHRUN_REGISTER_TYPE(GeometryGenerator)

namespace {

// i / (sidesN - 1), 0 when there is a single side.
float Fraction(int i, int sidesN) {
    // Five sides give 0, 0.25, 0.5, 0.75 and 1. The ring shapes also pass i = -1, which gives
    // -0.25.
    return sidesN > 1 ? static_cast<float>(i) / static_cast<float>(sidesN - 1) : 0.0f;
}

engine::Vector3 Point(float angle, float radius) {
    engine::Vector2 p = Helper::AngleVec(angle, radius);
    return {p.x, p.y, 0.0f};
}

}  // namespace

void GeometryGenerator::GenerateCircle(float R, int sidesN) {
    GenerateCircleSector(R, 0.0f, 360.0f, sidesN);
}

void GeometryGenerator::GenerateCircleSector(float R, float angStart, float angEnd, int sidesN) {
    maxVertices = 3 * sidesN + 1;
    // The centre must be the first vertex of the build, since every fan triangle turns around
    // vertex 0. The first rim point adds no triangle; the second adds (0, 1, 2).
    AddTriangleFan(engine::Vector3());
    for (int i = 0; i < sidesN; ++i)
        AddTriangleFan(
            Point(engine::Mathf::LerpUnclamped(angStart, angEnd, Fraction(i, sidesN)), R));
}

void GeometryGenerator::GenerateRing(float R0, float R1, int sidesN) {
    maxVertices = 4 * sidesN + 1;
    for (int i = 0; i < sidesN; ++i) {
        // With five sides the first quad spans -90 to 0 degrees and the last 270 to 360, the same
        // area.
        const float a0 = Fraction(i - 1, sidesN) * 360.0f;
        const float a1 = Fraction(i, sidesN) * 360.0f;
        AddQuad(Point(a0, R0), Point(a0, R1), Point(a1, R1), Point(a1, R0));
    }
}

void GeometryGenerator::GenerateRingSector(float R0, float R1, float angStart, float angEnd,
                                           int sidesN) {
    maxVertices = 4 * sidesN + 1;
    for (int i = 0; i < sidesN; ++i) {
        // From 0 to 180 degrees with five sides, the quads end at 0, 45, 90, 135 and 180, so four
        // of them have width.
        const float a0 = engine::Mathf::Lerp(angStart, angEnd, Fraction(i - 1, sidesN));
        const float a1 = engine::Mathf::Lerp(angStart, angEnd, Fraction(i, sidesN));
        AddQuad(Point(a0, R0), Point(a0, R1), Point(a1, R1), Point(a1, R0));
    }
}

void GeometryGenerator::GenerateRingSectorUV(float R0, float R1, float angStart, float angEnd,
                                             int sidesN) {
    if (sidesN <= 0) return;
    maxVertices = 4 * sidesN + 1;
    const engine::Vector2 centre(0.5f, 0.5f);
    for (int i = 0; i < sidesN; ++i) {
        const float a0 = engine::Mathf::Lerp(angStart, angEnd, Fraction(i - 1, sidesN));
        const float a1 = engine::Mathf::Lerp(angStart, angEnd, Fraction(i, sidesN));
        AddQuad(Point(a0, R0), Point(a0, R1), Point(a1, R1), Point(a1, R0), centre,
                centre + Helper::AngleVec(a0, 0.5f), centre + Helper::AngleVec(a1, 0.5f), centre);
    }
}

}  // namespace kitbag
