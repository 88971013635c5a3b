// ProjectionClicker: projects the current touch through the main camera onto a surface every
// frame, publishes the hit point in a Vector2Variable and raises triggers when a touch begins or
// ends.
//
// Choices: touches are InputHelper's (real touches, else the mouse as finger 0); Began and Ended
// count, Canceled does not. Without a camera the cursor is at the origin.
#pragma once

#include "engine/core/class_description.h"
#include "engine/core/component.h"
#include "engine/core/layers.h"
#include "engine/core/object.h"
#include "engine/core/vector2.h"
#include "engine/core/vector3.h"
#include "engine/render/camera.h"
#include "kitbag/triggers/vector2_trigger.h"
#include "kitbag/variables/vector2_variable.h"

namespace kitbag {

class ProjectionClicker : public engine::Behaviour {
    HUSHRUN_TYPE(ProjectionClicker, engine::Behaviour)

public:
    // Which world coordinates of the hit are published: x, y for XY, else x, z. With
    // Cam_Perpendicular the triggers carry the touch's screen position instead.
    enum class Axis { XY = 0, XZ = 1, Cam_Perpendicular = 2 };

    Axis axis = Axis::XY;
    // The layers of the surface.
    engine::LayerMask planeMask;
    // Depths in front of the camera where the projection ray starts and ends.
    float distance0 = 0.0f;
    float distanceMax = 0.0f;
    engine::Ref<Vector2Trigger> onBegan;  // optional
    engine::Ref<Vector2Trigger> onEnded;  // optional
    // Receives the projected position every frame.
    engine::Ref<Vector2Variable> cursorTarget;

    // The world point under the first touch at `distance` in front of the camera; the origin
    // without a touch.
    engine::Vector3 GetCursorWorldPos(float distance) const;
    // The projected first touch on the surface; (0, 0) without a hit.
    engine::Vector2 GetCursorPos() const;

    void Start() override;
    void Update() override;

    static void Describe(engine::ClassBuilder<ProjectionClicker>& b);

private:
    engine::Ref<engine::Camera> _camera;
};

}  // namespace kitbag
