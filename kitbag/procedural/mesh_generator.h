// MeshGenerator: the base of flat procedural meshes. A build sizes its buffers from maxVertices,
// lets the subclass write triangles, fans, quads and quad strips into them (ConstructMesh), trims
// them to what was written and hands the result to the object's mesh.
//
// Choices: the buffers keep their capacity between builds, so a rebuild of the same size does
// not allocate (their lengths are still those of the build: maxVertices while building, the
// written counts after). Writes past the buffers are dropped with one error per build. The
// published mesh has no normals (flat indicators are unlit).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/class_description.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/vector2.h"
#include "engine/core/vector3.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"

namespace kitbag {

class MeshGenerator : public engine::Behaviour {
    HUSHRUN_TYPE(MeshGenerator, engine::Behaviour)

public:
    // The build buffers: three indices per triangle.
    std::vector<engine::Vector3> verts;
    std::vector<int> indices;
    std::vector<engine::Vector2> uvs;
    // Written so far in the running build (the vertex and index counts after it).
    int vertsN = 0;
    int indicesN = 0;
    int uvsN = 0;  // not used

    // Builds and publishes the mesh; uv adds texture coordinates.
    void GenerateMesh(bool uv = false);

    // Takes the object's mesh (its MeshFilter's own copy).
    void Awake() override;

    int MaxVertices() const { return maxVertices; }
    const std::shared_ptr<engine::Mesh>& mesh() const { return _mesh; }

    static void Describe(engine::ClassBuilder<MeshGenerator>& b);

protected:
    // Buffer size in vertices of the next build; the index buffer holds 6 times as many.
    int maxVertices = 500;
    engine::Ref<engine::MeshFilter> _meshFilter;
    std::shared_ptr<engine::Mesh> _mesh;

    // The subclass's geometry, written with the Add operations below.
    virtual void ConstructMesh() = 0;

    // n below is vertsN before the call.
    // Vertices a, b, c; triangle (n, n+1, n+2).
    void AddTriangle(const engine::Vector3& a, const engine::Vector3& b, const engine::Vector3& c);
    void AddTriangle(const engine::Vector3& a, const engine::Vector3& b, const engine::Vector3& c,
                     const engine::Vector2& uvA, const engine::Vector2& uvB,
                     const engine::Vector2& uvC);
    // Vertex vert; triangle (0, n-1, n) when n > 1: a fan turns around the build's vertex 0.
    void AddTriangleFan(const engine::Vector3& vert);
    void AddTriangleFan(const engine::Vector3& vert, const engine::Vector2& uv);
    // Vertices a, b, c, d; triangles (n, n+1, n+2) and (n, n+2, n+3).
    void AddQuad(const engine::Vector3& a, const engine::Vector3& b, const engine::Vector3& c,
                 const engine::Vector3& d);
    void AddQuad(const engine::Vector3& a, const engine::Vector3& b, const engine::Vector3& c,
                 const engine::Vector3& d, const engine::Vector2& uvA, const engine::Vector2& uvB,
                 const engine::Vector2& uvC, const engine::Vector2& uvD);
    // Vertices a, b; triangles (n-2, n-1, n) and (n-2, n, n+1) when n > 1: joins the pair to the
    // previous two vertices.
    void AddQuadStrip(const engine::Vector3& a, const engine::Vector3& b);
    void AddQuadStrip(const engine::Vector3& a, const engine::Vector3& b,
                      const engine::Vector2& uvA, const engine::Vector2& uvB);

private:
    // False (and one error per build) when `count` more vertices or indices do not fit.
    bool FitsVertices(int count);
    bool FitsIndices(int count);
    void PutVertex(const engine::Vector3& v, const engine::Vector2& uv);
    void PutTriangle(int a, int b, int c);

    bool overflowReported_ = false;
};

}  // namespace kitbag
