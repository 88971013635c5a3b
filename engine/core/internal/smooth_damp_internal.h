// The critically damped spring behind Vector2::SmoothDamp and Vector3::SmoothDamp, written once
// for any vector type with ClampMagnitude, Dot and zero.
#pragma once

#ifndef HUSHRUN_ENGINE_INTERNALS
#error "engine internals: code outside the engine uses the modules' public headers"
#endif

#include "engine/core/mathf.h"

namespace engine::detail {

template <class V>
V SmoothDampVector(const V& current, const V& targetIn, V& velocity, float smoothTime,
                   float maxSpeed, float deltaTime) {
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float k = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    V change = current - targetIn;
    V originalTo = targetIn;
    change = V::ClampMagnitude(change, maxSpeed * smoothTime);
    V target = current - change;
    V temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * k;
    V output = target + (change + temp) * k;
    // Never overshoot the real target, even when the speed cap moved the aim.
    if (V::Dot(originalTo - current, output - originalTo) > 0.0f) {
        output = originalTo;
        velocity = V::zero;
    }
    return output;
}

}  // namespace engine::detail
