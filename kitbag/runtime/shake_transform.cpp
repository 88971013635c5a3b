// ShakeTransform: starting shakes and summing them late in the frame.
#include "kitbag/runtime/shake_transform.h"

#include "engine/core/mathf.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "kitbag/utils/d_log.h"

namespace kitbag {

// Running shakes live in one list, and each frame they are folded into a single local pose for the
// carrying object. The static calls look up the current instance and pass the request to the
// private overloads, which append a ShakeEvent. LateUpdate then ages each event, lets it compute
// its noise, adds that to a position or rotation sum according to its target, and erases it once
// its time is up. Events keep reading their description while they run, so it has to outlive them
// for the shake to stay visible.
HUSHRUN_REGISTER_TYPE(ShakeTransform)

namespace {
constexpr const char* SHAKE_TAG = "SHAKE (KB)";
}

// Duration and direction are fixed here, while amplitude, frequency, envelope and target are read
// from the data every frame. Editing the data during a shake therefore changes its strength but
// not its length or direction.
ShakeTransform::ShakeEvent::ShakeEvent(ShakeTransformEventData* data,
                                       const engine::Vector3& direction)
    : duration(data->duration),
      timeRemaining(data->duration),
      data(data),
      direction(data->hasFixedDirection ? data->fixedDirection : direction),
      noiseOffset(engine::Random::Range(0.0f, 32.0f), engine::Random::Range(0.0f, 32.0f),
                  engine::Random::Range(0.0f, 32.0f)) {}

ShakeTransformEventData::Target ShakeTransform::ShakeEvent::target() const {
    const ShakeTransformEventData* d = data.Get();
    // Position is a harmless answer for missing data, because Update has set the noise to zero by
    // then.
    return d ? d->target : ShakeTransformEventData::Target::Position;
}

void ShakeTransform::ShakeEvent::Update(float deltaTime) {
    // Time falls before the data is looked at, so a shake that has lost its data still runs out
    // and leaves the list.
    timeRemaining -= deltaTime;
    const ShakeTransformEventData* d = data.Get();
    if (!d) {
        noise = engine::Vector3::zero;
        return;
    }
    // All three components walk by the same step, for example 2 * 0.02 = 0.04; their separate
    // random starts and rows keep them from moving alike.
    const float walk = d->frequency * deltaTime;
    noiseOffset += engine::Vector3(walk, walk, walk);
    // Three rows of the noise field, one per component.
    noise = engine::Vector3(engine::Mathf::PerlinNoise(noiseOffset.x, 0.0f),
                            engine::Mathf::PerlinNoise(noiseOffset.y, 1.0f),
                            engine::Mathf::PerlinNoise(noiseOffset.z, 2.0f));
    // Centres the noise so that the shake swings both ways: a sample of 0.75 becomes 0.25, and an
    // amplitude of 2 makes it 0.5.
    noise -= engine::Vector3(0.5f, 0.5f, 0.5f);
    noise *= d->amplitude;
    // A shake without duration is at its end from the start.
    const float age = duration > 0.0f ? 1.0f - timeRemaining / duration : 1.0f;
    // With a duration of 2 and 1.5 left, the age is 0.25. On the ending frame the remaining time
    // may be negative, so the age can pass 1 slightly.
    noise *= d->blendOverLifetime.Evaluate(age);
}

void ShakeTransform::AddShakeEvent(ShakeTransformEventData* data,
                                   const engine::Vector3& direction) {
    ShakeTransform* service = instance().Get();
    if (!service) {
        DLog::Error("No shake service in the scene; the shake is dropped", DLog::Level::Normal,
                    data, SHAKE_TAG);
        return;
    }
    service->_AddShakeEvent(data, direction);
}

void ShakeTransform::AddShakeEvent(float amplitude, float frequency, float duration,
                                   const engine::AnimationCurve& blendOverLifetime,
                                   const engine::Vector3& direction,
                                   ShakeTransformEventData::Target target) {
    ShakeTransform* service = instance().Get();
    if (!service) {
        DLog::Error("No shake service in the scene; the shake is dropped", DLog::Level::Normal,
                    nullptr, SHAKE_TAG);
        return;
    }
    service->_AddShakeEvent(amplitude, frequency, duration, blendOverLifetime, direction, target);
}

void ShakeTransform::_AddShakeEvent(ShakeTransformEventData* data,
                                    const engine::Vector3& direction) {
    if (!engine::Exists(data)) {
        DLog::Error("A shake without data is dropped", DLog::Level::Normal, this, SHAKE_TAG);
        return;
    }
    shakeEvents.emplace_back(data, direction);
}

void ShakeTransform::_AddShakeEvent(float amplitude, float frequency, float duration,
                                    const engine::AnimationCurve& blendOverLifetime,
                                    const engine::Vector3& direction,
                                    ShakeTransformEventData::Target target) {
    auto data = std::make_shared<ShakeTransformEventData>();
    // Init leaves hasFixedDirection at its default of false, so the caller's direction is the one
    // used.
    data->Init(amplitude, frequency, duration, blendOverLifetime, target);
    _AddShakeEvent(data.get(), direction);
    // The event just appended is the last one. Handing it the ownership ties the description's
    // life to the list entry, so erasing the event releases it.
    shakeEvents.back().owned_ = std::move(data);
}

void ShakeTransform::LateUpdate() {
    engine::Vector3 positionSum = engine::Vector3::zero;
    engine::Vector3 rotationSum = engine::Vector3::zero;
    const float deltaTime = engine::Time::deltaTime;
    // Backwards, so that removing the current event leaves the ones still to visit in place.
    for (size_t i = shakeEvents.size(); i-- > 0;) {
        ShakeEvent& e = shakeEvents[i];
        e.Update(deltaTime);
        switch (e.target()) {
            case ShakeTransformEventData::Target::Position:
                positionSum += e.noise;
                break;
            case ShakeTransformEventData::Target::Rotation:
                rotationSum += e.noise;
                break;
            case ShakeTransformEventData::Target::Directional:
                // Only the x noise is used, as a signed distance: direction (0, 1, 0) with 0.3
                // gives (0, 0.3, 0). The direction is not normalised, so a longer one moves
                // further.
                positionSum += e.direction * e.noise.x;
                break;
        }
        // The ending frame's contribution above still counts.
        if (!e.IsAlive()) shakeEvents.erase(shakeEvents.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // The sums replace the local pose rather than adding to it, so offsets never build up from
    // frame to frame.
    transform()->SetLocalPosition(positionSum);
    transform()->SetLocalEulerAngles(rotationSum);
}

}  // namespace kitbag
