// BlobShadow: placed on the ground under its source.
#include "game/player/blob_shadow.h"

#include <algorithm>

#include "engine/physics/physics.h"

namespace game {

// Casts a ray straight down from the source, or from the parent when no source is set, and lays
// its own transform on the hit. With neither it leaves the transform as it was. When no ground
// lies within maxDistance it hides by a zero scale, and the next hit brings it back because
// position, rotation and scale are all rewritten.
void BlobShadow::LateUpdate() {
    engine::Transform* from = source ? source.Get() : transform()->parent();
    if (!from) return;
    engine::RaycastHit hit;
    const engine::Vector3 origin = from->position();
    if (!engine::Physics::Raycast(origin, engine::Vector3(0, -1, 0), hit, maxDistance,
                                  groundMask.value)) {
        transform()->SetLocalScale(engine::Vector3::zero);
        return;
    }
    // Full size at rest height, down to 40% as the source rises.
    const float rise = std::max(0.0f, hit.distance - restHeight);
    // With restHeight 1, a source 3 units up gives rise 2 and k 0.76; from rise 5 on, k stays at
    // 0.4.
    const float k = std::clamp(1.0f - rise * 0.12f, 0.4f, 1.0f);
    transform()->SetPosition(hit.point + engine::Vector3(0, 0.02f, 0));
    transform()->SetRotation(engine::Quaternion::identity);
    // SetLocalScale is relative to the parent, so its scale is divided out: size 0.75 under a
    // parent scaled by 2 becomes 0.375.
    const engine::Vector3 parentScale =
        transform()->parent() ? transform()->parent()->lossyScale() : engine::Vector3::one;
    transform()->SetLocalScale(
        engine::Vector3(size * k / parentScale.x, 0.01f / parentScale.y, size * k / parentScale.z));
}

void BlobShadow::Describe(engine::ClassBuilder<BlobShadow>& b) {
    b.Field("source", &BlobShadow::source).Field("groundMask", &BlobShadow::groundMask);
    b.Field("size", &BlobShadow::size).Field("restHeight", &BlobShadow::restHeight);
    b.Field("maxDistance", &BlobShadow::maxDistance);
}

HUSHRUN_REGISTER_TYPE(BlobShadow)

}  // namespace game
