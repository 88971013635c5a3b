// CourseCamera: a plain follow camera for the test course, until the level camera does its own
// following. It keeps its rig at a fixed offset from the game camera's target (so after a death
// it follows the ragdoll), smoothed.
#pragma once

#include "engine/core/class_description.h"
#include "engine/core/component.h"
#include "engine/core/vector3.h"

namespace game {

class CourseCamera : public engine::Behaviour {
    HUSHRUN_TYPE(CourseCamera, engine::Behaviour)

public:
    engine::Vector3 offset{0, 7, -9};  // from the target, world units
    float smoothTime = 0.15f;          // seconds

    void Start() override;
    void LateUpdate() override;

    static void Describe(engine::ClassBuilder<CourseCamera>& b);

private:
    engine::Vector3 velocity_;
};

}  // namespace game
