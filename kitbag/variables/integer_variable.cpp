// IntegerVariable: its preferences keys.
#include "kitbag/variables/integer_variable.h"

#include "engine/prefs/player_prefs.h"

namespace kitbag {

// Registers the type and keeps its value in the player preferences under the asset's name plus a
// suffix, with _defaultValue as the fallback when reading.
HUSHRUN_REGISTER_TYPE(IntegerVariable)

void IntegerVariable::SetToPrefs(const int& val) {
    engine::PlayerPrefs::SetInt(name + "_intPrefs", val);
}

int IntegerVariable::GetFromPrefs() const {
    return engine::PlayerPrefs::GetInt(name + "_intPrefs", _defaultValue);
}

}  // namespace kitbag
