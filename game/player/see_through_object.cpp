// SeeThroughObject: the swap of versions and the delayed return.
#include "game/player/see_through_object.h"

#include "engine/core/time.h"

namespace game {

HUSHRUN_REGISTER_TYPE(SeeThroughObject)

void SeeThroughObject::Switch(bool toHidden) {
    if (toHidden) {
        hideTimer = 0;
        hitFrame_ = engine::Time::frameCount;
    }
    if (toHidden == hidden) return;
    hidden = toHidden;
    if (engine::GameObject* h = hiddenObj.Get()) h->SetActive(hidden);
    if (engine::GameObject* s = shownObj.Get()) s->SetActive(!hidden);
}

void SeeThroughObject::LateUpdate() {
    // The frame of a hit does not count, whichever of us runs first in it.
    if (!hidden || hitFrame_ == engine::Time::frameCount) return;
    hideTimer += engine::Time::deltaTime;
    if (hideTimer > SHOW_DELAY) Switch(false);
}

void SeeThroughObject::Describe(engine::ClassBuilder<SeeThroughObject>& b) {
    b.Field("hidden", &SeeThroughObject::hidden)
        .Field("hiddenObj", &SeeThroughObject::hiddenObj)
        .Field("shownObj", &SeeThroughObject::shownObj)
        .Field("hideTimer", &SeeThroughObject::hideTimer);
}

}  // namespace game
