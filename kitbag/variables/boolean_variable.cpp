// BooleanVariable: its preferences keys.
#include "kitbag/variables/boolean_variable.h"

#include "engine/prefs/player_prefs.h"

namespace kitbag {

HUSHRUN_REGISTER_TYPE(BooleanVariable)

void BooleanVariable::SetToPrefs(const bool& val) {
    engine::PlayerPrefs::SetInt(name + "_boolPrefs", val ? 1 : 0);
}

// Only a stored 1 reads back as true (a 2 written by other means is false).
bool BooleanVariable::GetFromPrefs() const {
    return engine::PlayerPrefs::GetInt(name + "_boolPrefs", _defaultValue ? 1 : 0) == 1;
}

}  // namespace kitbag
