// WaypointControlled's registration.
#include "game/enemies/waypoint_controlled.h"

namespace game {

HUSHRUN_REGISTER_TYPE(WaypointControlled)

}  // namespace game
