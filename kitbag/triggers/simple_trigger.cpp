// SimpleTrigger: the gated raise.
#include "kitbag/triggers/simple_trigger.h"

namespace kitbag {

// Puts the author test in front of the subscriber walk; a refused raise leaves the recorded author
// as it was.
HUSHRUN_REGISTER_TYPE(SimpleTrigger)

void SimpleTrigger::Raise(const engine::Ref<engine::Behaviour>& author) {
    if (!CouldBeRaised(author)) return;
    _Raise(author);
}

std::string SimpleTrigger::StateToString() const {
    return TriggerExtended::StateToString();
}

}  // namespace kitbag
