// Vector2Variable: its preferences keys.
#include "kitbag/variables/vector2_variable.h"

#include "engine/prefs/player_prefs.h"

namespace kitbag {

HUSHRUN_REGISTER_TYPE(Vector2Variable)

void Vector2Variable::SetToPrefs(const engine::Vector2& val) {
    // One transaction, so a crash never stores part of a new value beside the old rest.
    engine::PlayerPrefsGroup whole;
    engine::PlayerPrefs::SetFloat(name + "_X_v2Prefs", val.x);
    engine::PlayerPrefs::SetFloat(name + "_Y_v2Prefs", val.y);
}

engine::Vector2 Vector2Variable::GetFromPrefs() const {
    return {engine::PlayerPrefs::GetFloat(name + "_X_v2Prefs", _defaultValue.x),
            engine::PlayerPrefs::GetFloat(name + "_Y_v2Prefs", _defaultValue.y)};
}

}  // namespace kitbag
