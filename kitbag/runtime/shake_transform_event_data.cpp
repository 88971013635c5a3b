// ShakeTransformEventData: its set-up and the bindable shake call.
#include "kitbag/runtime/shake_transform_event_data.h"

#include "kitbag/runtime/shake_transform.h"

namespace kitbag {

HUSHRUN_REGISTER_TYPE_WITH(ShakeTransformEventData,
                           { engine::AddMethod("ShakeUp", &ShakeTransformEventData::ShakeUp); })

void ShakeTransformEventData::Init(float amplitude, float frequency, float duration,
                                   const engine::AnimationCurve& blendOverLifetime, Target target) {
    this->amplitude = amplitude;
    this->frequency = frequency;
    this->duration = duration;
    this->blendOverLifetime = blendOverLifetime;
    this->target = target;
}

void ShakeTransformEventData::ShakeUp() {
    ShakeTransform::AddShakeEvent(this, engine::Vector3::zero);
}

}  // namespace kitbag
