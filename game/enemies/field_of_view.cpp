// FieldOfView: the sweep, the edge search and the fan mesh.
#include "game/enemies/field_of_view.h"

#include <cmath>

#include "engine/core/mathf.h"
#include "engine/core/matrix4x4.h"
#include "engine/core/transform.h"
#include "engine/physics/physics.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"

namespace game {

namespace {
constexpr float DEG_TO_RAD = 0.017453292f;
}

// The filter and this object hold the same mesh, so each later build rewrites it in place and
// needs no new assignment. A cone without a filter still builds its mesh.
void FieldOfView::Init() {
    viewMesh = std::make_shared<engine::Mesh>();
    viewMesh->name = "View Mesh";
    if (engine::MeshFilter* filter = viewMeshFilter.Get()) filter->sharedMesh = viewMesh;
    initted = true;
}

void FieldOfView::LateUpdate() {
    // Nothing is cast or built until Init has made the mesh.
    if (initted) DrawFieldOfView();
}

engine::Vector3 FieldOfView::DirFromAngle(float angleInDegrees, bool angleIsGlobal) const {
    // The sum needs no wrapping, because sine and cosine repeat every 360 degrees: a yaw of 350
    // plus a local 20 gives 370, the same direction as 10.
    if (!angleIsGlobal) angleInDegrees += transform()->eulerAngles().y;
    const float a = angleInDegrees * DEG_TO_RAD;
    return {std::sin(a), 0, std::cos(a)};
}

FieldOfView::ViewCastInfo FieldOfView::ViewCast(float globalAngle) {
    const engine::Vector3 dir = DirFromAngle(globalAngle, true);
    ++raysAmount;
    const engine::Vector3 origin = origin_;
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(origin, dir, hit, viewRadius, obstacleMask.value))
        return {true, hit.point, hit.distance, globalAngle};
    // A miss ends on the rim at full radius, so two neighbouring misses have equal distances and
    // never look like an edge.
    return {false, origin + dir * viewRadius, viewRadius, globalAngle};
}

// Bisects between two neighbouring rays that disagree. A sample unlike the min ray pulls the max
// angle in and becomes pointB; one like it moves the min angle out and becomes pointA. Between 10
// and 12 degrees, with the corner at 10.7, the samples are 11 (B), 10.5 (A), 10.75 (B), so the
// pair closes in on the corner. A side that gets no sample keeps its zero point.
FieldOfView::EdgeInfo FieldOfView::FindEdge(const ViewCastInfo& minViewCast,
                                            const ViewCastInfo& maxViewCast) {
    float minAngle = minViewCast.angle;
    float maxAngle = maxViewCast.angle;
    EdgeInfo edge;
    for (int i = 0; i < edgeResolveIterations; ++i) {
        const float angle = (minAngle + maxAngle) / 2;
        const ViewCastInfo cast = ViewCast(angle);
        // Always judged against the cast passed in, not against later samples.
        const bool farSide =
            cast.hit != minViewCast.hit || std::fabs(minViewCast.dst - cast.dst) > edgeDstThreshold;
        if (farSide) {
            maxAngle = angle;
            edge.pointB = cast.point;
            edge.distB = cast.dst;
        } else {
            minAngle = angle;
            edge.pointA = cast.point;
            edge.distA = cast.dst;
        }
    }
    return edge;
}

void FieldOfView::AddPoint(const engine::Vector3& point, float dst) {
    viewPoints_.push_back(point);
    // Both lists grow together, since the mesh build reads them by the same index. The ratio is 1
    // at full radius and falls towards 0 near the guard.
    ratios_.push_back(dst / viewRadius);
}

void FieldOfView::DrawFieldOfView() {
    // The counter is shared by all cones and reset here, so it holds the count of the cone built
    // last, edge search rays included.
    raysAmount = 0;
    // Every ray of a build leaves the same point.
    origin_ = transform()->position();
    // An opening of 60 degrees at 0.5 rays per degree gives 30 steps of 2 degrees, so 31 rays and
    // at most 91 points.
    const int stepCount = engine::Mathf::RoundToInt(viewAngle * meshResolution);
    const float yaw = transform()->eulerAngles().y;
    viewPoints_.clear();
    ratios_.clear();
    // The most points a sweep can give: every ray, and an edge pair between each two. Room for
    // them up front, so a cone that meets more corners later does not grow its arrays mid-game.
    const size_t most = stepCount <= 0 ? 1 : 3 * static_cast<size_t>(stepCount) + 1;
    if (viewPoints_.capacity() < most) {
        viewPoints_.reserve(most);
        ratios_.reserve(most);
    }
    if (stepCount <= 0) {
        // Nothing to divide the opening by: one ray along the middle.
        const ViewCastInfo cast = ViewCast(yaw);
        AddPoint(cast.point, cast.dst);
    } else {
        const float stepAngle = viewAngle / static_cast<float>(stepCount);
        ViewCastInfo previous;
        // The bound is inclusive, so both borders of the cone get a ray: with yaw 90 and an
        // opening of 60 the sweep runs from 60 to 120.
        for (int i = 0; i <= stepCount; ++i) {
            const float angle = yaw - viewAngle / 2 + stepAngle * static_cast<float>(i);
            const ViewCastInfo cast = ViewCast(angle);
            if (i > 0) {
                const bool exceeded = std::fabs(previous.dst - cast.dst) > edgeDstThreshold;
                // The distance counts only when both rays hit; a hit beside a miss is an edge at
                // any distance.
                if (previous.hit != cast.hit || (previous.hit && cast.hit && exceeded)) {
                    const EdgeInfo edge = FindEdge(previous, cast);
                    // Edge points go in before the current ray's point, A before B, which keeps
                    // the list in sweep order for the fan. A zero point means that side was never
                    // sampled, and is left out.
                    if (edge.pointA != engine::Vector3::zero) AddPoint(edge.pointA, edge.distA);
                    if (edge.pointB != engine::Vector3::zero) AddPoint(edge.pointB, edge.distB);
                }
            }
            AddPoint(cast.point, cast.dst);
            previous = cast;
        }
    }
    if (!viewMesh) return;
    // A fan around the local origin, in sweep order; the arrays keep their capacity.
    engine::Mesh& mesh = *viewMesh;
    const size_t n = viewPoints_.size();
    mesh.Clear();
    if (mesh.vertices.capacity() < most + 1) {
        mesh.vertices.reserve(most + 1);
        mesh.uv.reserve(most + 1);
        mesh.normals.reserve(most + 1);
        mesh.triangles.reserve(3 * most);
    }
    mesh.vertices.resize(n + 1);
    mesh.uv.resize(n + 1);
    mesh.vertices[0] = engine::Vector3::zero;
    mesh.uv[0] = {0, 0};
    // The rays work in world space, while the mesh is stored relative to this object.
    const engine::Matrix4x4 toLocal = transform()->worldToLocalMatrix();
    for (size_t k = 0; k < n; ++k) {
        mesh.vertices[k + 1] = toLocal.MultiplyPoint3x4(viewPoints_[k]);
        mesh.uv[k + 1] = {ratios_[k], ratios_[k]};
    }
    // Each triangle joins the apex to two neighbouring rim points, so n points make n - 1
    // triangles: 4 points give (0,1,2), (0,2,3), (0,3,4). The k + 1 < n form of the loop also
    // holds for n = 0, where an unsigned n - 1 would wrap.
    mesh.triangles.resize(n >= 2 ? 3 * (n - 1) : 0);
    for (size_t k = 0; k + 1 < n; ++k) {
        mesh.triangles[3 * k] = 0;
        mesh.triangles[3 * k + 1] = static_cast<uint32_t>(k + 1);
        mesh.triangles[3 * k + 2] = static_cast<uint32_t>(k + 2);
    }
    mesh.RecalculateNormals();
    mesh.RecalculateBounds();
}

void FieldOfView::Describe(engine::ClassBuilder<FieldOfView>& b) {
    b.Field("viewRadius", &FieldOfView::viewRadius)
        .Field("viewAngle", &FieldOfView::viewAngle)
        .Field("obstacleMask", &FieldOfView::obstacleMask)
        .Field("meshResolution", &FieldOfView::meshResolution)
        .Field("edgeResolveIterations", &FieldOfView::edgeResolveIterations)
        .Field("edgeDstThreshold", &FieldOfView::edgeDstThreshold)
        .Field("viewMeshFilter", &FieldOfView::viewMeshFilter);
}

HUSHRUN_REGISTER_TYPE(FieldOfView)

}  // namespace game
