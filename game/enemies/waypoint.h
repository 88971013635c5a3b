// Waypoint: a marked point of a route (a save point's spawn names one). No data of its own.
#pragma once

#include "game/enemies/wayobject.h"

namespace game {

class Waypoint : public Wayobject {
    HUSHRUN_TYPE(Waypoint, Wayobject)
};

}  // namespace game
