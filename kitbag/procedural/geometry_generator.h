// GeometryGenerator: circles, circle sectors, rings and ring sectors in the object's local XY
// plane, for a subclass's ConstructMesh. Angles in degrees, counter-clockwise from local +x.
// Each shape sets maxVertices to what it needs, which sizes the next build (not the running one).
//
// Choices: with one side the fractions i / (sidesN - 1) are taken as 0 (a single rim point, no
// triangles) rather than dividing by zero.
#pragma once

#include "kitbag/procedural/mesh_generator.h"

namespace kitbag {

class GeometryGenerator : public MeshGenerator {
    HUSHRUN_TYPE(GeometryGenerator, MeshGenerator)

protected:
    // A fan of the centre and sidesN rim points from 0 to 360 degrees (the first and last
    // coincide): sidesN - 1 triangles.
    void GenerateCircle(float R, int sidesN);
    // The same with the rim from angStart to angEnd.
    void GenerateCircleSector(float R, float angStart, float angEnd, int sidesN);
    // sidesN quads (inner a0, outer a0, outer a1, inner a1) with a0 one step behind a1; the
    // first runs from one step below 0 degrees and overlaps the last.
    void GenerateRing(float R0, float R1, int sidesN);
    // The same quads from angStart to angEnd, fractions clamped to [0, 1]: the first quad has
    // zero width.
    void GenerateRingSector(float R0, float R1, float angStart, float angEnd, int sidesN);
    // The ring sector with texture coordinates around (0.5, 0.5): inner corners at the centre,
    // outer ones on a circle of radius 0.5. Nothing is built for sidesN <= 0.
    void GenerateRingSectorUV(float R0, float R1, float angStart, float angEnd, int sidesN);
};

}  // namespace kitbag
