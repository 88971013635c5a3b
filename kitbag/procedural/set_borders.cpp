// SetBorders: corner rays through the main camera and the border layout.
#include "kitbag/procedural/set_borders.h"

#include <algorithm>
#include <array>

#include "engine/core/game_object.h"
#include "engine/core/quaternion.h"
#include "engine/core/transform.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/debug_draw.h"
#include "kitbag/utils/d_log.h"
#include "kitbag/utils/helper.h"

namespace kitbag {

// Finds where the four corners of the main camera's view meet a surface, then stretches one child
// along each side between neighbouring corners. This happens once, in Start, so the layout is not
// recomputed when the camera moves later. Child order decides which side a child gets.
HUSHRUN_REGISTER_TYPE(SetBorders)

engine::Vector3 SetBorders::GetPosOnPlane(const engine::Vector3& start,
                                          const engine::Vector3& end) const {
    engine::Debug::DrawLine(start, end, engine::Color::cyan);
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(start, end - start, hit, engine::Vector3::Distance(start, end),
                                 planeMask))
        return hit.point;
    return engine::Vector3();
}

void SetBorders::Start() {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) {
        DLog::Error("SetBorders finds no main camera", DLog::Level::Normal, this);
        return;
    }
    // Counter-clockwise from the bottom left; pairing corner i with i + 1 below relies on this
    // order.
    static constexpr std::array<engine::Vector2, 4> CORNERS = {
        engine::Vector2(0, 0), engine::Vector2(1, 0), engine::Vector2(1, 1), engine::Vector2(0, 1)};
    std::array<engine::Vector3, 4> points;
    for (size_t k = 0; k < CORNERS.size(); ++k) {
        const engine::Vector3 nearPoint =
            cam->ViewportToWorldPoint({CORNERS[k].x, CORNERS[k].y, NEAR_DEPTH});
        const engine::Vector3 farPoint =
            cam->ViewportToWorldPoint({CORNERS[k].x, CORNERS[k].y, FAR_DEPTH});
        engine::Debug::DrawLine(nearPoint, farPoint, engine::Color::cyan, 1.0f);
        points[k] = GetPosOnPlane(nearPoint, farPoint);
        Helper::DrawPointZ(points[k], engine::Color::red, 2.0f);
    }
    engine::Transform* self = transform();
    const int n = std::min(self->childCount(), static_cast<int>(points.size()));
    for (int i = 0; i < n; ++i) {
        engine::Transform* child = self->GetChild(i);
        const engine::Vector3 cur = points[static_cast<size_t>(i)];
        // The modulo closes the loop: side 3 runs from corner 3 (top left) back to corner 0.
        const engine::Vector3 next = points[static_cast<size_t>((i + 1) % 4)];
        const engine::Vector3 d = next - cur;
        child->SetPosition((cur + next) / 2.0f);
        // The tilt stands on the right so that it acts in the border's own frame, before the turn
        // along the edge. Swapped, it would tip about the x axis outside that turn.
        child->SetRotation(Helper::RotateTo(engine::Vector2(d.x, d.y)) *
                           engine::Quaternion::AngleAxis(TILT, engine::Vector3::right));
        engine::Vector3 scale = child->localScale();
        // An edge 16 units long gives a scale of 32.
        scale.x = 2.0f * engine::Vector3::Distance(cur, next);
        child->SetLocalScale(scale);
        // TransformPoint works from the position, rotation and scale set above, so this shift has
        // to come last.
        child->SetPosition(child->TransformPoint({0.0f, -0.5f, 0.0f}));
    }
}

void SetBorders::Describe(engine::ClassBuilder<SetBorders>& b) {
    b.Field("planeMask", &SetBorders::planeMask);
}

}  // namespace kitbag
