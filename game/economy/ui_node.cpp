// UINode: registered so that content may refer to any node by this base.
#include "game/economy/ui_node.h"

namespace game {

HUSHRUN_REGISTER_TYPE(UINode)

}  // namespace game
