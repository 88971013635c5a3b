// WayMover's registration.
#include "game/enemies/way_mover.h"

namespace game {

HUSHRUN_REGISTER_TYPE(WayMover)

}  // namespace game
