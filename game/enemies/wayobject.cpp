// Wayobject's registration.
#include "game/enemies/wayobject.h"

namespace game {

HUSHRUN_REGISTER_TYPE(Wayobject)

}  // namespace game
