// SolidBlock: one solid piece of a level (floor, wall, box or ramp) sized by one field. When it
// wakes (and on Rebuild) it builds its own flat-shaded mesh for the object's MeshFilter, with
// texture coordinates in metres so that a material's pattern keeps its scale on any size, and
// fits the object's collider to the same shape: the first BoxCollider for a box, the first
// MeshCollider for a ramp. The building-block prefabs under content/prefabs/blocks/ use it.
//
// Choices: the object's scale still scales everything (collider and mesh alike), but then the
// texture coordinates stretch; size is the knob for authors. Each size component is kept at or
// above 0.01 m. A missing MeshFilter or collider is skipped (a block may be drawn only, or be an
// invisible blocker).
#pragma once

#include <memory>

#include "engine/core/class_description.h"
#include "engine/core/component.h"
#include "engine/core/vector3.h"
#include "engine/render/mesh.h"

namespace kitbag {

class SolidBlock : public engine::Behaviour {
    HUSHRUN_TYPE(SolidBlock, engine::Behaviour)

public:
    enum class Shape {
        Box,   // a cuboid
        Ramp,  // a wedge: flat bottom, rising along +z to its full height at the +z end
    };

    Shape shape = Shape::Box;
    // Extent along local x, y and z, in metres.
    engine::Vector3 size = engine::Vector3::one;
    // Where the object's origin sits in the block, per axis in -0.5..0.5 of its size:
    // (0, 0, 0) the centre, (0, -0.5, 0) the middle of the bottom, (0, 0.5, 0) of the top.
    engine::Vector3 pivot;
    // Texture repeats per metre.
    float uvScale = 1;

    // Builds the mesh and fits the collider to the current fields.
    void Rebuild();
    void Awake() override;

    // The block's own mesh (null until built).
    const std::shared_ptr<engine::Mesh>& mesh() const { return mesh_; }
    // The block's extent in local space, after the size floor.
    engine::Vector3 Min() const;
    engine::Vector3 Max() const;

    static void Describe(engine::ClassBuilder<SolidBlock>& b);

private:
    std::shared_ptr<engine::Mesh> mesh_;  // not copied: each block builds its own
};

}  // namespace kitbag
