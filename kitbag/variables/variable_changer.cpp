// VariableChanger: the two steps. Each is an assignment through the reference, and a wrap is a
// second one, so listeners hear both.
#include "kitbag/variables/variable_changer.h"

namespace kitbag {

HUSHRUN_REGISTER_TYPE(VariableChanger)

void VariableChanger::Describe(engine::ClassBuilder<VariableChanger>& b) {
    b.Field("variable", &VariableChanger::variable)
        .Field("cycled", &VariableChanger::cycled)
        .Field("min", &VariableChanger::min)
        .Field("max", &VariableChanger::max);
    b.Method("Increase", &VariableChanger::Increase).Method("Decrease", &VariableChanger::Decrease);
}

void VariableChanger::Increase() {
    variable.SetValue(variable.Value() + 1);
    if (variable.Value() >= max) variable.SetValue(cycled ? min : max);
}

void VariableChanger::Decrease() {
    variable.SetValue(variable.Value() - 1);
    if (variable.Value() < min) variable.SetValue(cycled ? max : min);
}

}  // namespace kitbag
