// RemoteConfigInitter: on creation, shows the banner or the first rating prompt, and copies the
// remote colour scheme and controls mode into their variables.
#pragma once

#include "engine/core/class_description.h"
#include "engine/core/component.h"
#include "kitbag/variables/boolean_reference.h"
#include "kitbag/variables/integer_reference.h"

namespace game {

class RemoteConfigInitter : public engine::Behaviour {
    HUSHRUN_TYPE(RemoteConfigInitter, engine::Behaviour)

public:
    kitbag::IntegerReference levelN;
    kitbag::IntegerReference schemeN;
    kitbag::BooleanReference controlsType;

    void Awake() override;

    static void Describe(engine::ClassBuilder<RemoteConfigInitter>& b) {
        b.Field("levelN", &RemoteConfigInitter::levelN)
            .Field("schemeN", &RemoteConfigInitter::schemeN)
            .Field("controlsType", &RemoteConfigInitter::controlsType);
    }
};

}  // namespace game
