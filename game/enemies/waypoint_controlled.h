// WaypointControlled: a route point that something else drives. No data of its own.
#pragma once

#include "game/enemies/waypoint.h"

namespace game {

class WaypointControlled : public Waypoint {
    HUSHRUN_TYPE(WaypointControlled, Waypoint)
};

}  // namespace game
