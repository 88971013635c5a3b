// FieldOfView: a guard's vision cone drawn on the floor. Late every frame it sweeps horizontal
// rays across the cone, bisects between neighbours that disagree so wall corners stay sharp, and
// rebuilds a flat fan mesh whose texture coordinates carry each rim point's distance as a
// fraction of the radius (a material fades the cone with them). It only draws: the guard decides
// what it sees.
//
// Choices: a cone whose ray count rounds to zero (or below) casts one ray along its middle
// instead of dividing by zero; it draws nothing, having no triangle. The build reuses its lists
// and the mesh's arrays, so a steady cone allocates nothing per frame.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/class_description.h"
#include "engine/core/component.h"
#include "engine/core/layers.h"
#include "engine/core/object.h"
#include "engine/core/vector3.h"

namespace engine {
class Mesh;
class MeshFilter;
}  // namespace engine

namespace game {

class FieldOfView : public engine::Behaviour {
    HUSHRUN_TYPE(FieldOfView, engine::Behaviour)

public:
    // The result of one ray.
    struct ViewCastInfo {
        bool hit = false;       // it struck an obstacle
        engine::Vector3 point;  // the hit point, or the ray's end
        float dst = 0;          // the hit distance, or viewRadius
        float angle = 0;        // the ray's world yaw, degrees
        ViewCastInfo() = default;
        ViewCastInfo(bool _hit, const engine::Vector3& _point, float _dst, float _angle)
            : hit(_hit), point(_point), dst(_dst), angle(_angle) {}
    };

    // The result of an edge search: the last samples on either side, zero when never sampled.
    struct EdgeInfo {
        engine::Vector3 pointA, pointB;
        float distA = 0, distB = 0;
        EdgeInfo() = default;
        EdgeInfo(const engine::Vector3& _pointA, const engine::Vector3& _pointB, float _distA,
                 float _distB)
            : pointA(_pointA), pointB(_pointB), distA(_distA), distB(_distB) {}
    };

    float viewRadius = 0;            // ray length, units; set by the guard
    float viewAngle = 0;             // full opening, degrees, centred on forward; set by the guard
    engine::LayerMask obstacleMask;  // what blocks the view
    float meshResolution = 0;        // rays per degree
    int edgeResolveIterations = 0;   // bisection steps per edge
    float edgeDstThreshold = 0;      // hits further apart than this lie on different surfaces
    engine::Ref<engine::MeshFilter> viewMeshFilter;
    std::shared_ptr<engine::Mesh> viewMesh;  // made by Init
    bool initted = false;
    // Rays cast by the most recent build (diagnostic).
    static inline int raysAmount = 0;

    // A new empty mesh "View Mesh" for viewMeshFilter; the cone draws from now on.
    void Init();
    void LateUpdate() override;
    // The horizontal unit vector of a yaw (0 along +z, 90 along +x); a local yaw has the
    // object's world yaw added.
    engine::Vector3 DirFromAngle(float angleInDegrees, bool angleIsGlobal) const;

    static void Describe(engine::ClassBuilder<FieldOfView>& b);

private:
    void DrawFieldOfView();
    ViewCastInfo ViewCast(float globalAngle);
    EdgeInfo FindEdge(const ViewCastInfo& minViewCast, const ViewCastInfo& maxViewCast);
    void AddPoint(const engine::Vector3& point, float dst);

    // Reused between builds.
    std::vector<engine::Vector3> viewPoints_;
    std::vector<float> ratios_;
    engine::Vector3 origin_;  // where this build's rays leave from
};

}  // namespace game
