// StringVariable: its preferences keys.
#include "kitbag/variables/string_variable.h"

#include "engine/prefs/player_prefs.h"

namespace kitbag {

// Keeps the text in PlayerPrefs under the asset's name plus a suffix, so a renamed asset no longer
// finds its stored text.
HUSHRUN_REGISTER_TYPE(StringVariable)

void StringVariable::SetToPrefs(const std::string& val) {
    engine::PlayerPrefs::SetString(name + "_stringPrefs", val);
}

std::string StringVariable::GetFromPrefs() const {
    return engine::PlayerPrefs::GetString(name + "_stringPrefs", _defaultValue);
}

}  // namespace kitbag
