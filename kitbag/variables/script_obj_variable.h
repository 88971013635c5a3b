// ScriptObj_Variable: the base of every variable asset, holding the listeners told of each
// assignment.
#pragma once

#include <functional>

#include "engine/core/event.h"
#include "kitbag/variables/scriptable_with_default.h"

namespace kitbag {

class ScriptObj_Variable : public ScriptableWithDefault {
    HUSHRUN_TYPE(ScriptObj_Variable, ScriptableWithDefault)

public:
    // A listener of onChange.
    using changed = std::function<void()>;

    // Called after every assignment through Value, in subscription order (non-owning: a listener
    // must remove itself before whatever it captures goes away).
    engine::Event<> onChange;

protected:
    ScriptObj_Variable() = default;
};

}  // namespace kitbag
