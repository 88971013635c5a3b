// ColorVariable: its preferences keys.
#include "kitbag/variables/color_variable.h"

#include "engine/prefs/player_prefs.h"

namespace kitbag {

HUSHRUN_REGISTER_TYPE(ColorVariable)

void ColorVariable::SetToPrefs(const engine::Color& val) {
    // One transaction, so a crash never stores part of a new value beside the old rest.
    engine::PlayerPrefsGroup whole;
    engine::PlayerPrefs::SetFloat(name + "_R_colorPrefs", val.r);
    engine::PlayerPrefs::SetFloat(name + "_G_colorPrefs", val.g);
    engine::PlayerPrefs::SetFloat(name + "_B_colorPrefs", val.b);
    engine::PlayerPrefs::SetFloat(name + "_A_colorPrefs", val.a);
}

engine::Color ColorVariable::GetFromPrefs() const {
    return {engine::PlayerPrefs::GetFloat(name + "_R_colorPrefs", _defaultValue.r),
            engine::PlayerPrefs::GetFloat(name + "_G_colorPrefs", _defaultValue.g),
            engine::PlayerPrefs::GetFloat(name + "_B_colorPrefs", _defaultValue.b),
            engine::PlayerPrefs::GetFloat(name + "_A_colorPrefs", _defaultValue.a)};
}

}  // namespace kitbag
