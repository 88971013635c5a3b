// Vector3Variable: its preferences keys.
#include "kitbag/variables/vector3_variable.h"

#include "engine/prefs/player_prefs.h"

namespace kitbag {

HUSHRUN_REGISTER_TYPE(Vector3Variable)

void Vector3Variable::SetToPrefs(const engine::Vector3& val) {
    // One transaction, so a crash never stores part of a new value beside the old rest.
    engine::PlayerPrefsGroup whole;
    engine::PlayerPrefs::SetFloat(name + "_X_v3Prefs", val.x);
    engine::PlayerPrefs::SetFloat(name + "_Y_v3Prefs", val.y);
    engine::PlayerPrefs::SetFloat(name + "_Z_v3Prefs", val.z);
}

engine::Vector3 Vector3Variable::GetFromPrefs() const {
    return {engine::PlayerPrefs::GetFloat(name + "_X_v3Prefs", _defaultValue.x),
            engine::PlayerPrefs::GetFloat(name + "_Y_v3Prefs", _defaultValue.y),
            engine::PlayerPrefs::GetFloat(name + "_Z_v3Prefs", _defaultValue.z)};
}

}  // namespace kitbag
