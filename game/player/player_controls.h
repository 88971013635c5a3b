// PlayerControls: a one-axis swipe control. The horizontal offset of the first touch from its
// press point, in viewport widths, is mapped through a dead zone and a full-scale swipe to -1..1,
// shaped by a curve and written to one float.
//
// Choices made here:
// - The mapping is continuous: 0 up to minValue, then rising linearly to +-1 at maxValue, +-1
//   beyond. When maxValue is not above minValue it is a step (0 below minValue, +-1 from there).
// - A touch first seen without its began phase (the component woke mid-touch) takes its current
//   point as the press point, instead of measuring from the screen's left edge.
// - Without a touch the output decays by 15% per 1/60 s, whatever the frame rate.
#pragma once

#include "engine/core/animation_curve.h"
#include "engine/core/class_description.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/vector2.h"
#include "engine/render/camera.h"
#include "kitbag/variables/float_reference.h"

namespace game {

class PlayerControls : public engine::Behaviour {
    HUSHRUN_TYPE(PlayerControls, engine::Behaviour)

public:
    // The output.
    kitbag::FloatReference input;
    // Dead zone and full-scale swipe, in viewport widths.
    float minValue = 0;
    float maxValue = 1;
    // Shapes the mapped swipe into the output.
    engine::AnimationCurve curve;
    // Press point and current point, in viewport coordinates.
    engine::Vector2 pos0;
    engine::Vector2 pos;
    bool touched = false;

    void Awake() override;
    void Update() override;

    // The swipe dx mapped through the dead zone and the full scale, in -1..1.
    static float MapSwipe(float dx, float minValue, float maxValue);

    static void Describe(engine::ClassBuilder<PlayerControls>& b);

private:
    engine::Ref<engine::Camera> _camera;
    engine::Vector2 Viewport(const engine::Vector2& screen);
};

}  // namespace game
