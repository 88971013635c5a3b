// RemoteConfigInitter's start-up work.
#include "game/services/remote_config_initter.h"

#include "engine/prefs/player_prefs.h"
#include "game/services/kit_wrapper.h"
#include "game/services/sdk/publisher_sdk.h"

namespace game {

// A saved flag limits the rating prompt to one showing: once it is set the banner appears instead,
// and below level 1 neither does. Only a remote controls mode of exactly 1 gives true.
void RemoteConfigInitter::Awake() {
    if (engine::PlayerPrefs::GetInt("rateus_showed", 0) == 1) {
        KitWrapper::ShowBanner();
    } else if (levelN.Value() >= 1) {
        KitWrapper::ShowRateApp();
        engine::PlayerPrefs::SetInt("rateus_showed", 1);
    }
    schemeN.SetValue(PublisherSdk::GetRemoteInt("color_scheme", 1));
    controlsType.SetValue(PublisherSdk::GetRemoteInt("controls_mode", 0) == 1);
}

HUSHRUN_REGISTER_TYPE(RemoteConfigInitter)

}  // namespace game
