// Vector2's smooth damp spring.
#include "engine/core/vector2.h"

namespace engine {

Vector2 Vector2::SmoothDamp(const Vector2& current, const Vector2& targetIn, Vector2& velocity,
                            float smoothTime, float maxSpeed, float deltaTime) {
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float k = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vector2 change = current - targetIn;
    Vector2 originalTo = targetIn;
    change = ClampMagnitude(change, maxSpeed * smoothTime);
    Vector2 target = current - change;
    Vector2 temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * k;
    Vector2 output = target + (change + temp) * k;
    if (Dot(originalTo - current, output - originalTo) > 0.0f) {
        output = originalTo;
        velocity = zero;
    }
    return output;
}

}  // namespace engine
