// UIEndNode's showing test.
#include "game/ui/ui_end_node.h"

#include "engine/core/game_object.h"

namespace game {

bool UIEndNode::IsShowing() const {
    return gameObject() && gameObject()->activeInHierarchy();
}

void UIEndNode::Describe(engine::ClassBuilder<UIEndNode>&) {}

HUSHRUN_REGISTER_TYPE(UIEndNode)

}  // namespace game
