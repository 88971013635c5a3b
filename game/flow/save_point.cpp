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
    if (active) return;
    active = true;
    if (engine::MeshRenderer* r = btnRender.Get(); r && r->sharedMaterials().size() <= 1) {
        r->SetSharedMaterial(btnOn);  // in place: reached in play, it allocates nothing
    } else if (r) {
        std::vector<std::shared_ptr<engine::Material>> list = r->sharedMaterials();
        if (list.empty())
            list.push_back(btnOn);
        else
            list[0] = btnOn;
        r->SetSharedMaterials(std::move(list));
    }
    engine::GameObject* g = glow.Get();
    if (!g) return;
    g->SetActive(true);
    if (instant) return;
    engine::Transform* t = g->transform();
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
