// Mesh editing helpers and the built-in shapes.
#include "engine/render/mesh.h"

#include <cmath>

#include "engine/core/mathf.h"

namespace engine {

// Keeps a mesh's derived data in step with its arrays and builds the built-in shapes. The shape
// makers put their geometry together with AddQuad, AddLathe and AddDisc, which append to the mesh
// and offset their indices by the vertex count they found. GetPrimitive makes a shape on first
// request, computes its bounds and hands out the same object from then on. RecalculateNormals and
// Clear raise version_, which tells the renderer to upload again; the destructor gives the GPU
// slot back through this hook.
void (*gMeshGpuRelease)(int slot) = nullptr;

Mesh::~Mesh() {
    if (gpuSlot >= 0 && gMeshGpuRelease) gMeshGpuRelease(gpuSlot);
}

// gpuSlot, gpuVersion and version_ are not copied and start at their defaults. If the copy took
// over gpuSlot, both destructors would release the same slot.
Mesh::Mesh(const Mesh& other)
    : name(other.name),
      vertices(other.vertices),
      normals(other.normals),
      uv(other.uv),
      colors(other.colors),
      triangles(other.triangles),
      bounds_(other.bounds_) {}

void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), Vector3::zero);
    // Leftover indices that don't fill a triangle are ignored: with 7 indices the loop runs for i
    // = 0 and 3, then stops.
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        uint32_t a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
        // Clockwise winding in a left-handed space: (b - a) x (c - a) points out of the front.
        Vector3 n = Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        // The cross product is not normalised here; its length is twice the triangle's area, so
        // large faces pull a shared vertex's normal more than small ones.
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (Vector3& n : normals) n = n.normalized();
    ++version_;
}

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        bounds_ = Bounds();
        return;
    }
    // Starting from the first vertex rather than zero keeps the origin out of the box when the
    // mesh lies away from it.
    Vector3 lo = vertices[0], hi = vertices[0];
    for (const Vector3& v : vertices) {
        lo = Vector3::Min(lo, v);
        hi = Vector3::Max(hi, v);
    }
    bounds_.SetMinMax(lo, hi);
}

void Mesh::Clear() {
    vertices.clear();
    normals.clear();
    uv.clear();
    colors.clear();
    triangles.clear();
    bounds_ = Bounds();
    ++version_;
}

namespace {

// Adds a quad a-b-c-d (clockwise from the front) with a flat normal.
void AddQuad(Mesh& m, Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 n) {
    // Taken before the insert, so the indices point at the new corners: with 8 vertices present
    // the triangles are 8, 9, 10 and 8, 10, 11.
    uint32_t base = static_cast<uint32_t>(m.vertices.size());
    m.vertices.insert(m.vertices.end(), {a, b, c, d});
    m.normals.insert(m.normals.end(), {n, n, n, n});
    m.uv.insert(m.uv.end(), {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    m.triangles.insert(m.triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

std::shared_ptr<Mesh> MakeCube() {
    auto m = std::make_shared<Mesh>();
    m->name = "Cube";
    const float h = 0.5f;
    // Each face: bottom-left, top-left, top-right, bottom-right as seen from outside.
    AddQuad(*m, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h}, Vector3::back);
    AddQuad(*m, {h, -h, h}, {h, h, h}, {-h, h, h}, {-h, -h, h}, Vector3::forward);
    AddQuad(*m, {h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h}, Vector3::right);
    AddQuad(*m, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-h, -h, -h}, Vector3::left);
    AddQuad(*m, {-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h}, Vector3::up);
    AddQuad(*m, {-h, -h, h}, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, Vector3::down);
    return m;
}

// A surface of revolution about y: profile points (radius, y, normal radius, normal y).
struct ProfilePoint {
    float r, y, nr, ny;
};

// Profile points must run from bottom to top, or the triangles face inwards, and there must be at
// least two, since uv.y divides by size - 1.
void AddLathe(Mesh& m, const std::vector<ProfilePoint>& profile, int segments) {
    uint32_t base = static_cast<uint32_t>(m.vertices.size());
    for (size_t i = 0; i < profile.size(); ++i) {
        // The last vertex of a row repeats the first position with uv.x = 1 instead of 0, so a
        // texture doesn't run backwards across the seam. 24 segments give 25 vertices a row.
        for (int s = 0; s <= segments; ++s) {
            float a = 2.0f * Mathf::PI * static_cast<float>(s) / static_cast<float>(segments);
            float cs = std::cos(a), sn = std::sin(a);
            const ProfilePoint& p = profile[i];
            m.vertices.push_back({p.r * sn, p.y, p.r * cs});
            m.normals.push_back(Vector3(p.nr * sn, p.ny, p.nr * cs).normalized());
            m.uv.push_back({static_cast<float>(s) / static_cast<float>(segments),
                            static_cast<float>(i) / static_cast<float>(profile.size() - 1)});
        }
    }
    uint32_t row = static_cast<uint32_t>(segments + 1);
    for (uint32_t i = 0; i + 1 < profile.size(); ++i) {
        for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
            uint32_t a = base + i * row + s, b = a + row, c = b + 1, d = a + 1;
            // Seen from outside, the angle grows to the left, so this order is clockwise.
            m.triangles.insert(m.triangles.end(), {a, d, c, a, c, b});
        }
    }
}

// A flat disc at height y facing up (ny = 1) or down (ny = -1).
void AddDisc(Mesh& m, float radius, float y, float ny, int segments) {
    uint32_t centre = static_cast<uint32_t>(m.vertices.size());
    m.vertices.push_back({0, y, 0});
    m.normals.push_back({0, ny, 0});
    m.uv.push_back({0.5f, 0.5f});
    for (int s = 0; s <= segments; ++s) {
        float a = 2.0f * Mathf::PI * static_cast<float>(s) / static_cast<float>(segments);
        m.vertices.push_back({radius * std::sin(a), y, radius * std::cos(a)});
        m.normals.push_back({0, ny, 0});
        m.uv.push_back({0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)});
    }
    for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
        uint32_t a = centre + 1 + s, b = a + 1;
        // Angles grow clockwise seen from above, so the disc facing down swaps a and b to be
        // clockwise from its own front.
        if (ny > 0)
            m.triangles.insert(m.triangles.end(), {centre, a, b});
        else
            m.triangles.insert(m.triangles.end(), {centre, b, a});
    }
}

std::vector<ProfilePoint> SphereProfile(float radius, float yOffset, float fromDeg, float toDeg,
                                        int rings) {
    std::vector<ProfilePoint> p;
    // Both ends are included, giving rings + 1 points: -90 to 90 in 16 rings steps by 11.25
    // degrees.
    for (int i = 0; i <= rings; ++i) {
        float t = fromDeg + (toDeg - fromDeg) * static_cast<float>(i) / static_cast<float>(rings);
        float a = t * Mathf::Deg2Rad;  // -90 at the bottom pole, 90 at the top
        p.push_back(
            {radius * std::cos(a), yOffset + radius * std::sin(a), std::cos(a), std::sin(a)});
    }
    return p;
}

std::shared_ptr<Mesh> MakeSphere() {
    auto m = std::make_shared<Mesh>();
    m->name = "Sphere";
    AddLathe(*m, SphereProfile(0.5f, 0.0f, -90.0f, 90.0f, 16), 24);
    return m;
}

std::shared_ptr<Mesh> MakeCapsule() {
    // Height 2, radius 0.5, like the conventional built-in capsule.
    auto m = std::make_shared<Mesh>();
    m->name = "Capsule";
    auto profile = SphereProfile(0.5f, -0.5f, -90.0f, 0.0f, 8);
    auto top = SphereProfile(0.5f, 0.5f, 0.0f, 90.0f, 8);
    // The lower half ends at y = -0.5 and the upper starts at y = 0.5, both at full radius with
    // level normals, so the strip the lathe builds between those two rows is the straight wall.
    profile.insert(profile.end(), top.begin(), top.end());
    AddLathe(*m, profile, 24);
    return m;
}

std::shared_ptr<Mesh> MakeCylinder() {
    // Height 2, radius 0.5.
    auto m = std::make_shared<Mesh>();
    m->name = "Cylinder";
    AddLathe(*m, {{0.5f, -1.0f, 1, 0}, {0.5f, 1.0f, 1, 0}}, 24);
    // The caps bring their own rim vertices with vertical normals, so the edge to the side wall
    // shades hard.
    AddDisc(*m, 0.5f, 1.0f, 1.0f, 24);
    AddDisc(*m, 0.5f, -1.0f, -1.0f, 24);
    return m;
}

std::shared_ptr<Mesh> MakePlane() {
    auto m = std::make_shared<Mesh>();
    m->name = "Plane";
    AddQuad(*m, {-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}, Vector3::up);
    return m;
}

std::shared_ptr<Mesh> MakeQuad() {
    auto m = std::make_shared<Mesh>();
    m->name = "Quad";
    AddQuad(*m, {-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0},
            Vector3::back);
    return m;
}

}  // namespace

std::shared_ptr<Mesh> Mesh::GetPrimitive(PrimitiveType type) {
    // Indexed by the enum's value, so a new PrimitiveType needs a larger array as well as a case
    // below; without the case, slot would still be null at RecalculateBounds.
    static std::shared_ptr<Mesh> cache[6];
    auto& slot = cache[static_cast<int>(type)];
    if (!slot) {
        switch (type) {
            case PrimitiveType::Sphere:
                slot = MakeSphere();
                break;
            case PrimitiveType::Capsule:
                slot = MakeCapsule();
                break;
            case PrimitiveType::Cylinder:
                slot = MakeCylinder();
                break;
            case PrimitiveType::Cube:
                slot = MakeCube();
                break;
            case PrimitiveType::Plane:
                slot = MakePlane();
                break;
            case PrimitiveType::Quad:
                slot = MakeQuad();
                break;
        }
        slot->RecalculateBounds();
    }
    return slot;
}

}  // namespace engine
