// ProjectionClicker: the projection ray, the published cursor and the touch triggers.
#include "kitbag/procedural/projection_clicker.h"

#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/render/debug_draw.h"
#include "kitbag/utils/input_helper.h"

namespace kitbag {

// Projects the first touch through the camera onto colliders in planeMask and reports the hit as a
// 2D point. Update writes that point to cursorTarget, then raises onBegan or onEnded for touches
// that started or ended this frame. GetCursorPos builds its ray from two GetCursorWorldPos calls,
// at distance0 and distanceMax.
HUSHRUN_REGISTER_TYPE(ProjectionClicker)

void ProjectionClicker::Start() {
    _camera = engine::Camera::main();
}

engine::Vector3 ProjectionClicker::GetCursorWorldPos(float distance) const {
    const auto& touches = InputHelper::GetTouches();
    const engine::Camera* cam = _camera.Get();
    // Without a touch or a camera both ray ends become the origin.
    if (touches.empty() || !cam) return engine::Vector3();
    const engine::Vector2& p = touches.front().position;
    return cam->ScreenToWorldPoint({p.x, p.y, distance});
}

engine::Vector2 ProjectionClicker::GetCursorPos() const {
    const engine::Vector3 start = GetCursorWorldPos(distance0);
    const engine::Vector3 end = GetCursorWorldPos(distanceMax);
    engine::RaycastHit hit;
    // The direction is not normalised; the reach is given separately as distanceMax - distance0.
    if (engine::Physics::Raycast(start, end - start, hit, distanceMax - distance0, planeMask)) {
        engine::Debug::DrawLine(start, hit.point, engine::Color::red);
        engine::Debug::DrawLine(hit.point, end, engine::Color::cyan);
        if (axis == Axis::XY) return {hit.point.x, hit.point.y};
        // Cam_Perpendicular lands here too, so its cursorTarget receives x and z like XZ.
        return {hit.point.x, hit.point.z};
    }
    engine::Debug::DrawLine(start, end, engine::Color::cyan);
    // A miss gives (0, 0), which callers cannot tell from a hit at the origin.
    return engine::Vector2();
}

void ProjectionClicker::Update() {
    // Written on every update, touched or not, and before the triggers are raised.
    if (Vector2Variable* target = cursorTarget.Get()) target->SetValue(GetCursorPos());
    for (const engine::Touch& t : InputHelper::GetTouches()) {
        Vector2Trigger* trigger = nullptr;
        if (t.phase == engine::TouchPhase::Began)
            trigger = onBegan.Get();
        else if (t.phase == engine::TouchPhase::Ended)
            trigger = onEnded.Get();
        else
            continue;
        if (!trigger) continue;
        // Cam_Perpendicular passes the touch's screen position with no projection; the other axes
        // cast the ray again.
        trigger->Raise(this, axis == Axis::Cam_Perpendicular ? t.position : GetCursorPos());
    }
}

void ProjectionClicker::Describe(engine::ClassBuilder<ProjectionClicker>& b) {
    b.Enum<Axis>(
        {{"XY", Axis::XY}, {"XZ", Axis::XZ}, {"Cam_Perpendicular", Axis::Cam_Perpendicular}});
    b.Field("axis", &ProjectionClicker::axis)
        .Field("planeMask", &ProjectionClicker::planeMask)
        .Field("distance0", &ProjectionClicker::distance0)
        .Field("distanceMax", &ProjectionClicker::distanceMax)
        .Field("onBegan", &ProjectionClicker::onBegan)
        .Field("onEnded", &ProjectionClicker::onEnded)
        .Field("cursorTarget", &ProjectionClicker::cursorTarget);
}

}  // namespace kitbag
