// SolidBlock: the box and ramp geometry, and fitting the collider to it.
#include "kitbag/procedural/solid_block.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"

namespace kitbag {

using engine::Vector2;
using engine::Vector3;

HUSHRUN_REGISTER_TYPE(SolidBlock)

void SolidBlock::Describe(engine::ClassBuilder<SolidBlock>& b) {
    b.Enum<Shape>({{"Box", Shape::Box}, {"Ramp", Shape::Ramp}});
    b.Field("shape", &SolidBlock::shape).Field("size", &SolidBlock::size);
    b.Field("pivot", &SolidBlock::pivot).Field("uvScale", &SolidBlock::uvScale);
    b.Method("Rebuild", &SolidBlock::Rebuild);
}

namespace {

constexpr float MIN_SIZE = 0.01f;

Vector3 Floored(const Vector3& s) {
    return {std::max(MIN_SIZE, s.x), std::max(MIN_SIZE, s.y), std::max(MIN_SIZE, s.z)};
}

// Flat faces written with their own vertices, so each face has one normal (the low-poly look).
struct FaceWriter {
    engine::Mesh& mesh;
    float uvScale;

    // A planar polygon (3 or 4 corners, convex) facing `outward`; the corners may come in either
    // turning order, the triangles are wound clockwise seen from outside.
    void Face(std::vector<Vector3> corners, const Vector3& outward) {
        const Vector3 n = outward.normalized();
        if (Vector3::Dot(Vector3::Cross(corners[1] - corners[0], corners[2] - corners[0]), n) < 0)
            std::reverse(corners.begin(), corners.end());
        // Texture axes in the face's plane, in metres: x across where it can, else z.
        const Vector3 u = std::fabs(n.x) > 0.9f ? Vector3(0, 0, 1) : Vector3(1, 0, 0);
        const Vector3 v = Vector3::Cross(n, u).normalized();
        const auto first = static_cast<uint32_t>(mesh.vertices.size());
        for (const Vector3& c : corners) {
            mesh.vertices.push_back(c);
            mesh.normals.push_back(n);
            mesh.uv.push_back(Vector2(Vector3::Dot(c, u), Vector3::Dot(c, v)) * uvScale);
        }
        for (uint32_t i = 1; i + 1 < corners.size(); ++i) {
            mesh.triangles.push_back(first);
            mesh.triangles.push_back(first + i);
            mesh.triangles.push_back(first + i + 1);
        }
    }
};

}  // namespace

Vector3 SolidBlock::Min() const {
    const Vector3 s = Floored(size);
    return Vector3::Scale(s, Vector3(-0.5f, -0.5f, -0.5f) - pivot);
}

Vector3 SolidBlock::Max() const {
    return Min() + Floored(size);
}

void SolidBlock::Awake() {
    Rebuild();
}

void SolidBlock::Rebuild() {
    const Vector3 lo = Min(), hi = Max();
    if (!mesh_) mesh_ = std::make_shared<engine::Mesh>();
    engine::Mesh& m = *mesh_;
    m.Clear();
    m.name = shape == Shape::Ramp ? "Ramp" : "Box";
    FaceWriter w{m, uvScale};
    // The corners: x from lo to hi (a..b), y bottom to top, z front (-z) to back (+z).
    const Vector3 bf0{lo.x, lo.y, lo.z}, bf1{hi.x, lo.y, lo.z};  // bottom front
    const Vector3 bb0{lo.x, lo.y, hi.z}, bb1{hi.x, lo.y, hi.z};  // bottom back
    const Vector3 tf0{lo.x, hi.y, lo.z}, tf1{hi.x, hi.y, lo.z};  // top front
    const Vector3 tb0{lo.x, hi.y, hi.z}, tb1{hi.x, hi.y, hi.z};  // top back
    if (shape == Shape::Box) {
        w.Face({bf0, bf1, bb1, bb0}, Vector3::down);
        w.Face({tf0, tf1, tb1, tb0}, Vector3::up);
        w.Face({bf0, bf1, tf1, tf0}, Vector3::back);
        w.Face({bb0, bb1, tb1, tb0}, Vector3::forward);
        w.Face({bf0, bb0, tb0, tf0}, Vector3::left);
        w.Face({bf1, bb1, tb1, tf1}, Vector3::right);
    } else {
        const Vector3 d = hi - lo;
        w.Face({bf0, bf1, bb1, bb0}, Vector3::down);
        w.Face({bf0, bf1, tb1, tb0}, Vector3(0, d.z, -d.y));  // the slope
        w.Face({bb0, bb1, tb1, tb0}, Vector3::forward);
        w.Face({bf0, bb0, tb0}, Vector3::left);
        w.Face({bf1, bb1, tb1}, Vector3::right);
    }
    m.RecalculateBounds();
    m.MarkModified();

    if (auto* filter = GetComponent<engine::MeshFilter>()) filter->sharedMesh = mesh_;
    if (shape == Shape::Box) {
        if (auto* box = GetComponent<engine::BoxCollider>()) {
            box->size = hi - lo;
            box->center = (hi + lo) * 0.5f;
        }
    } else if (auto* collider = GetComponent<engine::MeshCollider>()) {
        std::vector<int> triangles(m.triangles.begin(), m.triangles.end());
        collider->SetMesh(m.vertices, std::move(triangles));
    }
}

}  // namespace kitbag
