// ShakeTransform: the scene's shake service. Late in every frame it sums every running shake into
// one local offset and one local rotation of the object that carries it, so that object must be a
// pivot whose rest pose is zero offset and zero rotation (it is put back there every frame, also
// when nothing shakes). Shakes advance on scaled time, so they freeze while the game is paused.
//
// Choices of ours: a shake asked for while no shake service exists (or with no data) is dropped
// with a DLog error under "SHAKE (KB)". A running shake whose data asset is destroyed contributes
// nothing for the rest of its time. Removal erases from the one list in place instead of building
// a new one, so a frame with shakes ending allocates nothing.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/animation_curve.h"
#include "engine/core/object.h"
#include "engine/core/vector3.h"
#include "kitbag/runtime/shake_transform_event_data.h"
#include "engine/core/class_description.h"
#include "kitbag/runtime/singleton_mono.h"

namespace kitbag {

class ShakeTransform : public SingletonMono<ShakeTransform> {
    HUSHRUN_TYPE(ShakeTransform, SingletonMono<ShakeTransform>)

public:
    // One running shake.
    class ShakeEvent {
    public:
        // Copied from the data at start, seconds.
        float duration = 0.0f;
        // Starts at duration and falls by each frame's scaled step.
        float timeRemaining = 0.0f;
        // The description it was made from; shared, not copied.
        engine::Ref<ShakeTransformEventData> data;
        // The data's fixedDirection when it has one, else the caller's direction.
        engine::Vector3 direction;
        // Where this shake reads the noise field; each component drawn from 0..32 at start.
        engine::Vector3 noiseOffset;
        // This frame's contribution.
        engine::Vector3 noise;

        // `data` must exist; draws the noise offset from the global generator.
        ShakeEvent(ShakeTransformEventData* data, const engine::Vector3& direction);

        // The data's target (Position when the data is gone).
        ShakeTransformEventData::Target target() const;
        // Ages the shake by deltaTime and computes this frame's noise.
        void Update(float deltaTime);
        bool IsAlive() const { return timeRemaining > 0.0f; }

    private:
        friend class ShakeTransform;
        // Keeps data made at run time alive for as long as the shake runs.
        std::shared_ptr<ShakeTransformEventData> owned_;
    };

    // The running shakes, in start order.
    std::vector<ShakeEvent> shakeEvents;
    // Room for a burst of shakes, so the first ones in play do not grow the list.
    ShakeTransform() { shakeEvents.reserve(8); }

    // Starts a shake described by `data` on the instance; `direction` matters only for
    // Directional shakes without a fixed direction.
    static void AddShakeEvent(ShakeTransformEventData* data, const engine::Vector3& direction);
    // Starts a shake from values, through a description made for it (no fixed direction).
    static void AddShakeEvent(float amplitude, float frequency, float duration,
                              const engine::AnimationCurve& blendOverLifetime,
                              const engine::Vector3& direction,
                              ShakeTransformEventData::Target target);

    // The accumulation: runs after every component's per-frame work.
    void LateUpdate() override;

    // Nothing authored: the running shakes are made at run time.
    static void Describe(engine::ClassBuilder<ShakeTransform>&) {}

private:
    void _AddShakeEvent(ShakeTransformEventData* data, const engine::Vector3& direction);
    void _AddShakeEvent(float amplitude, float frequency, float duration,
                        const engine::AnimationCurve& blendOverLifetime,
                        const engine::Vector3& direction, ShakeTransformEventData::Target target);
};

}  // namespace kitbag
