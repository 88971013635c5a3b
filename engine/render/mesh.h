// Mesh: vertex data and triangles on the CPU; the renderer uploads a mesh when it changes. Built-in
// shapes (box, sphere, capsule, cylinder, plane, quad) are shared and must not be edited.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/bounds.h"
#include "engine/core/color.h"
#include "engine/core/vector2.h"
#include "engine/core/vector3.h"

namespace engine {

enum class PrimitiveType { Sphere, Capsule, Cylinder, Cube, Plane, Quad };

class Mesh {
public:
    Mesh() = default;
    ~Mesh();
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh&) = delete;

    std::string name;
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;  // empty or one per vertex
    std::vector<Vector2> uv;       // empty or one per vertex
    std::vector<Color> colors;     // empty (white) or one per vertex
    // Three indices per triangle, clockwise seen from the front (left-handed world).
    std::vector<uint32_t> triangles;

    // Smooth normals: each vertex gets the normalised sum of its triangles' face normals.
    void RecalculateNormals();
    void RecalculateBounds();
    const Bounds& bounds() const { return bounds_; }
    // Empties every array.
    void Clear();
    // Tells the renderer to upload again; call after editing the arrays in place.
    void MarkModified() { ++version_; }

    // A shared built-in shape: unit size, centred on the origin (plane: 10 x 10 in xz, facing up;
    // quad: 1 x 1 in xy, facing -z, towards a default camera).
    static std::shared_ptr<Mesh> GetPrimitive(PrimitiveType type);

    // Renderer bookkeeping.
    uint64_t version() const { return version_; }
    mutable int gpuSlot = -1;
    mutable uint64_t gpuVersion = 0;

private:
    Bounds bounds_;
    uint64_t version_ = 1;
};

// Called for a mesh's GPU slot when it goes away; set by the renderer while a context exists.
extern void (*gMeshGpuRelease)(int slot);

}  // namespace engine
