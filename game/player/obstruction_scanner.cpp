// ObstructionScanner: the one ray per frame and the switch of what it hits.
#include "game/player/obstruction_scanner.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "game/flow/game_controller.h"
#include "game/player/camera_controller2.h"
#include "game/player/character.h"
#include "game/player/see_through_object.h"
#include "kitbag/utils/d_draw.h"

namespace game {

// Each LateUpdate asks Watched for the transform to keep in view, casts a ray to it from this
// object and switches on the SeeThroughObject that was hit, if there is one. No state is kept
// between frames.
HUSHRUN_REGISTER_TYPE(ObstructionScanner)

namespace {
// What the camera looks at: its target, else the level's character.
const engine::Transform* Watched() {
    if (const CameraController2* cam = CameraController2::instance().Get())
        if (const engine::Transform* t = cam->target.Get()) return t;
    // Reached when there is no camera controller or when it has no target.
    if (const GameController* gc = GameController::instance().Get())
        if (const Character* c = gc->player.Get()) return c->transform();
    return nullptr;
}
}  // namespace

void ObstructionScanner::LateUpdate() {
    const engine::Transform* watched = Watched();
    if (!watched) return;
    const engine::Vector3 from = transform()->position();
    const engine::Vector3 to = watched->position();
    const engine::Vector3 d = to - from;
    engine::RaycastHit hit;
    // The ray's length is the distance to the watched point, so objects beyond it do not count.
    if (!kitbag::DDraw::Raycast(from, d, hit, d.magnitude(), obstructionMask.value)) return;
    if (!hit.collider) return;
    // Only this one hit is examined: an obstruction without a SeeThroughObject hides any that
    // stand behind it.
    if (auto* see = hit.collider->gameObject()->GetComponent<SeeThroughObject>()) see->Switch(true);
}

void ObstructionScanner::Describe(engine::ClassBuilder<ObstructionScanner>& b) {
    b.Field("obstructionMask", &ObstructionScanner::obstructionMask);
}

}  // namespace game
