// QuaternionVariable: its preferences keys.
#include "kitbag/variables/quaternion_variable.h"

#include "engine/prefs/player_prefs.h"

namespace kitbag {

HUSHRUN_REGISTER_TYPE(QuaternionVariable)

void QuaternionVariable::SetToPrefs(const engine::Quaternion& val) {
    // One transaction, so a crash never stores part of a new value beside the old rest.
    engine::PlayerPrefsGroup whole;
    engine::PlayerPrefs::SetFloat(name + "_X_quatPrefs", val.x);
    engine::PlayerPrefs::SetFloat(name + "_Y_quatPrefs", val.y);
    engine::PlayerPrefs::SetFloat(name + "_Z_quatPrefs", val.z);
    engine::PlayerPrefs::SetFloat(name + "_W_quatPrefs", val.w);
}

engine::Quaternion QuaternionVariable::GetFromPrefs() const {
    return {engine::PlayerPrefs::GetFloat(name + "_X_quatPrefs", _defaultValue.x),
            engine::PlayerPrefs::GetFloat(name + "_Y_quatPrefs", _defaultValue.y),
            engine::PlayerPrefs::GetFloat(name + "_Z_quatPrefs", _defaultValue.z),
            engine::PlayerPrefs::GetFloat(name + "_W_quatPrefs", _defaultValue.w)};
}

}  // namespace kitbag
