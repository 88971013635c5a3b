// TriggerToPushRigidbody: the screen offset turned into an impulse.
#include "kitbag/triggers/trigger_to_push_rigidbody.h"

#include "engine/core/screen.h"
#include "engine/core/vector2.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"

namespace kitbag {

// Start subscribes Pushed, which reads the trigger's position at each raise, measures it from the
// screen centre and applies the result to the body as one impulse. Without a trigger or a body it
// does nothing.
HUSHRUN_REGISTER_TYPE(TriggerToPushRigidbody)

void TriggerToPushRigidbody::Describe(engine::ClassBuilder<TriggerToPushRigidbody>& b) {
    b.Field("forcePower", &TriggerToPushRigidbody::forcePower)
        .Field("minAmplitude", &TriggerToPushRigidbody::minAmplitude)
        .Field("targetBody", &TriggerToPushRigidbody::targetBody)
        .Field("pushTrigger", &TriggerToPushRigidbody::pushTrigger);
}

void TriggerToPushRigidbody::Start() {
    if (Vector2Trigger* t = pushTrigger.Get())
        t->AddCallback(this, Trigger::RaiseFunction::Bind<&TriggerToPushRigidbody::Pushed>(this));
}

void TriggerToPushRigidbody::Pushed() {
    Vector2Trigger* t = pushTrigger.Get();
    engine::Rigidbody* body = targetBody.Get();
    if (!t || !body) return;
    float width = static_cast<float>(engine::Screen::width);
    float height = static_cast<float>(engine::Screen::height);
    if (engine::Camera* cam = engine::Camera::main()) {
        width = static_cast<float>(cam->pixelWidth());
        height = static_cast<float>(cam->pixelHeight());
    }
    // The fallback of 1 avoids dividing by a zero height.
    const float aspect = height > 0 ? width / height : 1.0f;
    // On a 1600 by 900 screen the centre is (0.5, 0.28125). A point at (0.8, 0.28125) gives (0.3,
    // 0), which the default minimum stretches to (3, 0), so a forcePower of 5 makes an impulse of
    // (15, 0, 0).
    engine::Vector2 d = t->Position() - engine::Vector2(0.5f, 0.5f / aspect);
    // A zero offset stays zero: it has no direction to stretch along.
    if (d.magnitude() < minAmplitude) d = d.normalized() * minAmplitude;
    body->AddForce(engine::Vector3(d.x * forcePower, 0, d.y * forcePower),
                   engine::ForceMode::Impulse);
}

}  // namespace kitbag
