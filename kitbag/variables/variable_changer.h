// VariableChanger: steps an integer variable up or down between min and max, optionally cycling,
// for buttons such as settings pickers. Increasing stops at max (cycling: steps min .. max - 1);
// decreasing stops at min (cycling: wraps from below min to max).
#pragma once

#include <cstdint>

#include "engine/core/class_description.h"
#include "engine/core/component.h"
#include "kitbag/variables/integer_reference.h"

namespace kitbag {

class VariableChanger : public engine::Behaviour {
    HUSHRUN_TYPE(VariableChanger, engine::Behaviour)

public:
    IntegerReference variable;
    bool cycled = false;
    int32_t min = 0;
    int32_t max = 0;

    // One up; at or above max it becomes min when cycled, else max.
    void Increase();
    // One down; below min it becomes max when cycled, else min.
    void Decrease();

    static void Describe(engine::ClassBuilder<VariableChanger>& b);
};

}  // namespace kitbag
