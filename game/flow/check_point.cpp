// CheckPoint's entry handler.
#include "game/flow/check_point.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "game/player/character.h"
#include "kitbag/utils/d_log.h"

namespace game {

// Narrows trigger entries down to colliders whose object carries a Character, then hands over to
// the derived class's Activate, which has to deal with repeated entries itself.
void CheckPoint::OnTriggerEnter(engine::Collider* other) {
    if (!other || !other->gameObject()) return;
    if (!other->gameObject()->GetComponent<Character>()) return;
    if (kitbag::DLog::Writes(kitbag::DLog::Level::Normal))
        kitbag::DLog::Log("Activated " + gameObject()->name, kitbag::DLog::Level::Normal);
    Activate();
}

HUSHRUN_REGISTER_TYPE(CheckPoint)

}  // namespace game
