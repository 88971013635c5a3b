// RewardedPoint's registration.
#include "game/flow/rewarded_point.h"

namespace game {

HUSHRUN_REGISTER_TYPE(RewardedPoint)

}  // namespace game
