// ShakeTransformEventData: its set-up and the bindable shake call.
#include "kitbag/runtime/shake_transform_event_data.h"

#include "kitbag/runtime/shake_transform.h"

namespace kitbag {

// Describes the shake's settings to the engine under string names, fills them from code, and
// offers a call without arguments that starts the shake. ShakeTransform does the running and reads
// these values back.
HUSHRUN_REGISTER_TYPE(ShakeTransformEventData)

void ShakeTransformEventData::Describe(engine::ClassBuilder<ShakeTransformEventData>& b) {
    b.Enum<Target>({{"Position", Target::Position},
                    {"Rotation", Target::Rotation},
                    {"Directional", Target::Directional}});
    b.Field("target", &ShakeTransformEventData::target)
        .Field("amplitude", &ShakeTransformEventData::amplitude)
        .Field("frequency", &ShakeTransformEventData::frequency)
        .Field("duration", &ShakeTransformEventData::duration)
        .Field("hasFixedDirection", &ShakeTransformEventData::hasFixedDirection)
        .Field("fixedDirection", &ShakeTransformEventData::fixedDirection)
        .Field("blendOverLifetime", &ShakeTransformEventData::blendOverLifetime);
    b.Method("ShakeUp", &ShakeTransformEventData::ShakeUp);
}

// Running shakes made from this object pick up the new amplitude, frequency, envelope and target
// on their next frame, but keep the duration they started with.
void ShakeTransformEventData::Init(float amplitude, float frequency, float duration,
                                   const engine::AnimationCurve& blendOverLifetime, Target target) {
    this->amplitude = amplitude;
    this->frequency = frequency;
    this->duration = duration;
    this->blendOverLifetime = blendOverLifetime;
    this->target = target;
}

void ShakeTransformEventData::ShakeUp() {
    // A Directional shake without a fixed direction gets zero here and so moves nothing.
    ShakeTransform::AddShakeEvent(this, engine::Vector3::zero);
}

}  // namespace kitbag
