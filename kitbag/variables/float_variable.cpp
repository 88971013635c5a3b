// FloatVariable: its preferences keys.
#include "kitbag/variables/float_variable.h"

#include "engine/prefs/player_prefs.h"

namespace kitbag {

// Registers the type and keeps its value in the player preferences under a key built from the
// asset's name, so assets sharing a name share the stored value.
HUSHRUN_REGISTER_TYPE(FloatVariable)

void FloatVariable::SetToPrefs(const float& val) {
    engine::PlayerPrefs::SetFloat(name + "_floatPrefs", val);
}

float FloatVariable::GetFromPrefs() const {
    return engine::PlayerPrefs::GetFloat(name + "_floatPrefs", _defaultValue);
}

}  // namespace kitbag
