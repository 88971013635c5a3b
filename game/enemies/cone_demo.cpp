// ConeDemo: the guard's cone start-up, without the guard.
#include "game/enemies/cone_demo.h"

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "game/enemies/field_of_view.h"

namespace game {

// Gives a vision cone its radius and angle before calling Init, then turns this object, not the
// cone reference, at a constant rate.
void ConeDemo::Start() {
    FieldOfView* fov = cone.Get();
    if (!fov) return;
    fov->viewRadius = viewRadius;
    fov->viewAngle = viewAngle;
    fov->Init();
}

void ConeDemo::Update() {
    // At zero speed the rotation is never written, so a yaw set from elsewhere stays untouched.
    if (turnSpeed == 0) return;
    engine::Vector3 e = transform()->eulerAngles();
    e.y += turnSpeed * engine::Time::deltaTime;
    transform()->SetEulerAngles(e);
}

void ConeDemo::Describe(engine::ClassBuilder<ConeDemo>& b) {
    b.Field("cone", &ConeDemo::cone)
        .Field("viewRadius", &ConeDemo::viewRadius)
        .Field("viewAngle", &ConeDemo::viewAngle)
        .Field("turnSpeed", &ConeDemo::turnSpeed);
}

HUSHRUN_REGISTER_TYPE(ConeDemo)

}  // namespace game
