// The coming-soon spawn and UISoonInitter.
#include "game/ui/ui_soon_initter.h"

#include "engine/core/game_object.h"
#include "engine/core/instantiate.h"
#include "engine/core/quaternion.h"
#include "engine/core/transform.h"

namespace game {

// Copies an animation object to a shifted anchor position, switches the copy on and books its
// destruction in the same call, so a caller need not keep the returned pointer. UISoonInitter's
// press handler uses it with its own transform as both anchor and parent, for a copy that lasts 3
// seconds.
engine::GameObject* SpawnComingSoon(engine::GameObject* animation, engine::Transform* anchor,
                                    const engine::Vector3& shift, engine::Transform* parent,
                                    float lifetime) {
    if (!animation || !anchor) return nullptr;
    engine::GameObject* copy = engine::Instantiate(animation, anchor->position() + shift,
                                                   engine::Quaternion::identity, parent);
    // The copy starts with identity rotation and keeps it when there is no parent.
    if (parent) copy->transform()->SetRotation(parent->rotation());
    // Switched on explicitly, so the animation object itself may be kept inactive.
    copy->SetActive(true);
    engine::Destroy(copy, lifetime);
    return copy;
}

void UISoonInitter::ComingSoonUpdate() {
    SpawnComingSoon(animationComingSoon.Get(), transform(), soonShift, transform(), 3);
}

void UISoonInitter::Describe(engine::ClassBuilder<UISoonInitter>& b) {
    b.Field("soonShift", &UISoonInitter::soonShift)
        .Field("animationComingSoon", &UISoonInitter::animationComingSoon);
    b.Method("ComingSoonUpdate", &UISoonInitter::ComingSoonUpdate);
}

HUSHRUN_REGISTER_TYPE(UISoonInitter)

}  // namespace game
