// The sandbox's drag-to-push control.
#include "app/sandbox_drag.h"

#include "engine/core/class_description.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"

namespace app {

namespace {

using namespace engine;

// The pointer this frame: the first touch, else the mouse. False when nothing is pressed.
bool PointerDown(Vector2& position, bool& began) {
    if (Input::touchCount() > 0) {
        const Touch& t = Input::touches().front();
        position = t.position;
        began = t.phase == TouchPhase::Began;
        // The frame in which the touch lifts already counts as released, so Update lets go at
        // once.
        return t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
    }
    Vector3 m = Input::mousePosition();
    position = Vector2(m.x, m.y);
    began = Input::GetMouseButtonDown(0);
    return Input::GetMouseButton(0);
}

}  // namespace

void SandboxDrag::Update() {
    Camera* camera = Camera::main();
    Vector2 screen;
    bool began = false;
    if (!camera || !PointerDown(screen, began)) {
        held_.Reset();
        return;
    }
    Ray ray = camera->ScreenPointToRay(Vector3(screen.x, screen.y, 0));
    // Only the frame a press begins can grab, so sliding a held pointer across other bodies never
    // picks them up.
    if (began) {
        RaycastHit hit;
        if (Physics::Raycast(ray.origin, ray.direction, hit, 200.0f) && hit.rigidbody &&
            !hit.rigidbody->isKinematic) {
            held_ = hit.rigidbody;
            // The height is frozen at the grab, so the drag plane stays put if the body is bumped
            // up or falls.
            heldHeight_ = hit.rigidbody->position().y;
        }
    }
    Rigidbody* body = held_.Get();
    if (!body || ray.direction.y > -1e-4f) return;  // the ray must come down onto the plane
    // Solves the ray for the held height: from y 10 down to 1 with direction y -0.6, t is -9 /
    // -0.6 = 15.
    float t = (heldHeight_ - ray.origin.y) / ray.direction.y;
    Vector3 target = ray.origin + ray.direction * t;
    Vector3 pos = body->position();
    // Speed falls with distance, so the body eases in: at the defaults 0.5 away gives 4, and from
    // 1.5 on it is capped at 12.
    Vector3 pullVelocity =
        Vector3::ClampMagnitude(Vector3(target.x - pos.x, 0, target.z - pos.z) * pull, maxSpeed);
    // The vertical velocity is passed through, so gravity and bounces still act during a drag.
    body->SetVelocity(Vector3(pullVelocity.x, body->velocity().y, pullVelocity.z));
}

void SandboxDrag::Describe(engine::ClassBuilder<SandboxDrag>& b) {
    b.Field("pull", &SandboxDrag::pull).Field("maxSpeed", &SandboxDrag::maxSpeed);
}

HUSHRUN_REGISTER_TYPE(SandboxDrag)

}  // namespace app
