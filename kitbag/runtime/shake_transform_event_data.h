// ShakeTransformEventData: one kind of shake (what it moves, how far, how fast, how long, and its
// envelope), handed to ShakeTransform to start a shake.
#pragma once

#include <cstdint>

#include "engine/core/animation_curve.h"
#include "engine/core/class_description.h"
#include "engine/core/data_asset.h"
#include "engine/core/vector3.h"

namespace kitbag {

class ShakeTransformEventData : public engine::DataAsset {
    HUSHRUN_TYPE(ShakeTransformEventData, engine::DataAsset)

public:
    enum class Target : int32_t {
        Position = 0,     // a 3D offset
        Rotation = 1,     // 3D Euler angles, degrees
        Directional = 2,  // an offset along one direction
    };

    Target target = Target::Position;
    // Multiplies each noise component (about -0.5..0.5): world units, or degrees for rotations.
    float amplitude = 1.0f;
    // Noise units walked per second.
    float frequency = 1.0f;
    // Seconds.
    float duration = 1.0f;
    // When set, Directional shakes move along fixedDirection whatever the caller passes.
    bool hasFixedDirection = false;
    engine::Vector3 fixedDirection{0.0f, 1.0f, 0.0f};
    // Multiplied into the shake over the normalised age 0..1: a fast rise to full strength at a
    // fifth of the duration (out-slope 4 pi) and a smooth fall to zero at the end.
    engine::AnimationCurve blendOverLifetime{
        engine::Keyframe(0.0f, 0.0f, 0.0f, 12.566371f),
        engine::Keyframe(0.2f, 1.0f, 0.0f, 0.0f),
        engine::Keyframe(1.0f, 0.0f, 0.0f, 0.0f),
    };

    // Sets the five shake values; the direction fields stay.
    void Init(float amplitude, float frequency, float duration,
              const engine::AnimationCurve& blendOverLifetime, Target target);
    // Starts this shake on the scene's ShakeTransform with no direction; bindable from data.
    void ShakeUp();

    static void Describe(engine::ClassBuilder<ShakeTransformEventData>& b);
};

}  // namespace kitbag
