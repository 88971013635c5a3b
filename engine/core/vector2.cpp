// Vector2's smooth damp spring.
#include "engine/core/vector2.h"

#include "engine/core/internal/smooth_damp_internal.h"

namespace engine {

// Hands the step to the shared vector helper. The caller owns velocity and passes the same
// variable back on each call.
Vector2 Vector2::SmoothDamp(const Vector2& current, const Vector2& target, Vector2& velocity,
                            float smoothTime, float maxSpeed, float deltaTime) {
    return detail::SmoothDampVector(current, target, velocity, smoothTime, maxSpeed, deltaTime);
}

}  // namespace engine
