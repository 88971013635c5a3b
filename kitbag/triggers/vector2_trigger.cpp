// Vector2Trigger: the payload raise and its state text.
#include "kitbag/triggers/vector2_trigger.h"

namespace kitbag {

HUSHRUN_REGISTER_TYPE(Vector2Trigger)

void Vector2Trigger::Raise(const engine::Ref<engine::Behaviour>& author,
                           const engine::Vector2& pos) {
    position_ = pos;
    _Raise(author);
}

std::string Vector2Trigger::StateToString() const {
    return TriggerExtended::StateToString() + "  " + VectorText(position_);
}

}  // namespace kitbag
