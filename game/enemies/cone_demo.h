// ConeDemo: starts a vision cone the way its guard would (radius, opening, Init), for scenes that
// show cones without guards.
#pragma once

#include "engine/core/class_description.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace game {

class FieldOfView;

class ConeDemo : public engine::Behaviour {
    HUSHRUN_TYPE(ConeDemo, engine::Behaviour)

public:
    engine::Ref<FieldOfView> cone;
    float viewRadius = 8;  // units
    float viewAngle = 90;  // degrees
    float turnSpeed = 0;   // degrees per second about the vertical

    void Start() override;
    void Update() override;

    static void Describe(engine::ClassBuilder<ConeDemo>& b);
};

}  // namespace game
