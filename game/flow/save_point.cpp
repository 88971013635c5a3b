// SavePoint's one-time lighting.
#include "game/flow/save_point.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_fields.h"
#include "engine/tween/tween.h"
#include "game/enemies/waypoint.h"

namespace game {

void SavePoint::Activate() {
    ActivateVisual(false);
}

void SavePoint::ActivateVisual(bool instant) {
    // The flag is set before anything else is touched, so a second call, instant or not, neither
    // swaps the material nor replays the pop.
    if (active) return;
    active = true;
    // In place: reached in play, it allocates nothing.
    if (engine::MeshRenderer* r = btnRender.Get()) r->SetSharedMaterialAt(0, btnOn);
    engine::GameObject* g = glow.Get();
    // The glow is optional: without it the point still counts as lit and keeps its new material.
    if (!g) return;
    g->SetActive(true);
    if (instant) return;
    engine::Transform* t = g->transform();
    // Read before the shrink, as it is the tween's target: a glow at scale 1 drops to 0.2 and
    // springs back to 1.
    const engine::Vector3 rest = t->localScale();
    t->SetLocalScale(rest * GLOW_START_SCALE);
    engine::Tweens::Scale(t, rest, GLOW_POP_TIME).SetEase(engine::Ease::OutElastic, 1.0f, 1.0f);
}

void SavePoint::Describe(engine::ClassBuilder<SavePoint>& b) {
    b.Field("toSpawn", &SavePoint::toSpawn)
        .Field("checkpointN", &SavePoint::checkpointN)
        .Field("loader", &SavePoint::loader)
        .Field("glow", &SavePoint::glow)
        .Field("btnRender", &SavePoint::btnRender)
        .Field("btnOn", &SavePoint::btnOn);
}

HUSHRUN_REGISTER_TYPE(SavePoint)

}  // namespace game
