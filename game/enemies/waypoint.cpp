// Waypoint's registration.
#include "game/enemies/waypoint.h"

namespace game {

HUSHRUN_REGISTER_TYPE(Waypoint)

}  // namespace game
