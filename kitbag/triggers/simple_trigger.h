// SimpleTrigger: a trigger without payload. A raise by an author that is disabled or inactive is
// ignored altogether (the author is not recorded either).
#pragma once

#include "kitbag/triggers/trigger_extended.h"

namespace kitbag {

class SimpleTrigger : public TriggerExtended {
    HUSHRUN_TYPE(SimpleTrigger, TriggerExtended)

public:
    // `author` is the raising component (may be null).
    void Raise(const engine::Ref<engine::Behaviour>& author);
    std::string StateToString() const override;
};

}  // namespace kitbag
