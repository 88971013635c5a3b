// MeshGenerator: buffer sizing, the Add operations and publishing to the object's mesh.
#include "kitbag/procedural/mesh_generator.h"

#include "engine/core/game_object.h"
#include "kitbag/utils/d_log.h"

namespace kitbag {

// Collects a subclass's geometry in buffers of fixed size and publishes the written part to the
// mesh found in Awake. GenerateMesh sizes and clears the buffers, calls ConstructMesh, trims them
// and copies them over. Each Add operation first asks FitsVertices and FitsIndices about its whole
// shape, and only then do PutVertex and PutTriangle write and advance vertsN and indicesN. Until
// Awake has found a mesh, a build fills the buffers but publishes nothing.
HUSHRUN_REGISTER_TYPE(MeshGenerator)

void MeshGenerator::Awake() {
    _meshFilter = GetComponent<engine::MeshFilter>();
    if (engine::MeshFilter* filter = _meshFilter.Get())
        _mesh = filter->mesh();
    else
        DLog::Error("There is no MeshFilter at " + gameObject()->name, DLog::Level::Normal,
                    gameObject());
}

void MeshGenerator::GenerateMesh(bool uv) {
    // The sizes of this build; a ConstructMesh that changes maxVertices sizes the next one.
    const int size = maxVertices > 0 ? maxVertices : 0;
    verts.assign(static_cast<size_t>(size), engine::Vector3());
    // Six per vertex exceeds what the Add operations use: a fan or strip takes up to three per
    // vertex, a quad 1.5 and a single triangle one. The vertex limit is therefore reached first.
    indices.assign(static_cast<size_t>(size) * 6, 0);
    uvs.assign(uv ? static_cast<size_t>(size) : 0, engine::Vector2());
    vertsN = 0;
    indicesN = 0;
    overflowReported_ = false;

    ConstructMesh();

    // Without the trim, unused vertices at the origin would be published and stretch the bounds,
    // along with triangles made of zero indices.
    verts.resize(static_cast<size_t>(vertsN));
    indices.resize(static_cast<size_t>(indicesN));
    uvs.resize(uv ? static_cast<size_t>(vertsN) : 0);

    engine::Mesh* m = _mesh.get();
    if (!m) return;
    m->vertices.assign(verts.begin(), verts.end());
    m->triangles.resize(indices.size());
    for (size_t i = 0; i < indices.size(); ++i) m->triangles[i] = static_cast<uint32_t>(indices[i]);
    m->uv.assign(uvs.begin(), uvs.end());
    m->normals.clear();
    // Colours set on the mesh survive a rebuild with the same vertex count; any other count would
    // no longer match the vertices.
    if (m->colors.size() != m->vertices.size()) m->colors.clear();
    m->RecalculateBounds();
    m->MarkModified();
}

bool MeshGenerator::FitsVertices(int count) {
    // With 500 vertices and 498 written, a quad (502) is refused but a single fan vertex (499)
    // still fits.
    if (vertsN + count <= static_cast<int>(verts.size())) return true;
    // The flag is shared with FitsIndices, so whichever limit is hit first gives the build's only
    // message.
    if (!overflowReported_) {
        overflowReported_ = true;
        DLog::Error("Mesh of " + gameObject()->name + " needs more than " +
                        std::to_string(verts.size()) + " vertices; the rest is dropped",
                    DLog::Level::Normal, gameObject());
    }
    return false;
}

bool MeshGenerator::FitsIndices(int count) {
    if (indicesN + count <= static_cast<int>(indices.size())) return true;
    if (!overflowReported_) {
        overflowReported_ = true;
        DLog::Error("Mesh of " + gameObject()->name + " needs more than " +
                        std::to_string(indices.size()) + " indices; the rest is dropped",
                    DLog::Level::Normal, gameObject());
    }
    return false;
}

void MeshGenerator::PutVertex(const engine::Vector3& v, const engine::Vector2& uv) {
    // A build without texture coordinates has no uv buffer; the coordinates are then ignored.
    if (vertsN < static_cast<int>(uvs.size())) uvs[static_cast<size_t>(vertsN)] = uv;
    // Does no bounds check, so callers ask FitsVertices first. The increment comes after the uv
    // write so that both land on the same index.
    verts[static_cast<size_t>(vertsN++)] = v;
}

void MeshGenerator::PutTriangle(int a, int b, int c) {
    indices[static_cast<size_t>(indicesN++)] = a;
    indices[static_cast<size_t>(indicesN++)] = b;
    indices[static_cast<size_t>(indicesN++)] = c;
}

// The forms without texture coordinates write zero ones, which is what a uv build's buffer holds
// before anything is written.
void MeshGenerator::AddTriangle(const engine::Vector3& a, const engine::Vector3& b,
                                const engine::Vector3& c) {
    AddTriangle(a, b, c, {}, {}, {});
}

void MeshGenerator::AddTriangle(const engine::Vector3& a, const engine::Vector3& b,
                                const engine::Vector3& c, const engine::Vector2& uvA,
                                const engine::Vector2& uvB, const engine::Vector2& uvC) {
    // Both limits are checked before anything is written, so a refused triangle leaves no stray
    // vertices behind.
    if (!FitsVertices(3) || !FitsIndices(3)) return;
    const int n = vertsN;
    PutVertex(a, uvA);
    PutVertex(b, uvB);
    PutVertex(c, uvC);
    PutTriangle(n, n + 1, n + 2);
}

void MeshGenerator::AddTriangleFan(const engine::Vector3& vert) {
    AddTriangleFan(vert, {});
}

void MeshGenerator::AddTriangleFan(const engine::Vector3& vert, const engine::Vector2& uv) {
    const int n = vertsN;
    // Index room matters only once a triangle will be added, from the third vertex on.
    if (!FitsVertices(1) || (n > 1 && !FitsIndices(3))) return;
    PutVertex(vert, uv);
    if (n > 1) PutTriangle(0, n - 1, n);
}

void MeshGenerator::AddQuad(const engine::Vector3& a, const engine::Vector3& b,
                            const engine::Vector3& c, const engine::Vector3& d) {
    AddQuad(a, b, c, d, {}, {}, {}, {});
}

void MeshGenerator::AddQuad(const engine::Vector3& a, const engine::Vector3& b,
                            const engine::Vector3& c, const engine::Vector3& d,
                            const engine::Vector2& uvA, const engine::Vector2& uvB,
                            const engine::Vector2& uvC, const engine::Vector2& uvD) {
    if (!FitsVertices(4) || !FitsIndices(6)) return;
    const int n = vertsN;
    PutVertex(a, uvA);
    PutVertex(b, uvB);
    PutVertex(c, uvC);
    PutVertex(d, uvD);
    // The corners go around the outline in order; the two triangles share the diagonal from a to
    // c.
    PutTriangle(n, n + 1, n + 2);
    PutTriangle(n, n + 2, n + 3);
}

void MeshGenerator::AddQuadStrip(const engine::Vector3& a, const engine::Vector3& b) {
    AddQuadStrip(a, b, {}, {});
}

void MeshGenerator::AddQuadStrip(const engine::Vector3& a, const engine::Vector3& b,
                                 const engine::Vector2& uvA, const engine::Vector2& uvB) {
    const int n = vertsN;
    if (!FitsVertices(2) || (n > 1 && !FitsIndices(6))) return;
    PutVertex(a, uvA);
    PutVertex(b, uvB);
    if (n > 1) {
        // The joined quad's outline runs n-2, n-1, n, n+1, so the new a lies next to the previous
        // b. Pairs (0, 1) and (2, 3) give triangles (0, 1, 2) and (0, 2, 3).
        PutTriangle(n - 2, n - 1, n);
        PutTriangle(n - 2, n, n + 1);
    }
}

void MeshGenerator::Describe(engine::ClassBuilder<MeshGenerator>& b) {
    b.Field("maxVertices", &MeshGenerator::maxVertices);
}

}  // namespace kitbag
