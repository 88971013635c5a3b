// TypicalObstacle: launch (when it jumps), then a random trick.
#include "game/player/typical_obstacle.h"

#include "engine/core/game_object.h"
#include "kitbag/utils/framework_extensions.h"
#include "kitbag/utils/d_log.h"

namespace game {

// Runs the obstacle's effect on the character passed in: an optional launch with the configured
// height, time and jump-pad flag, then one trick picked at random from the list. A null character
// ends the call before anything is logged or launched.
void TypicalObstacle::Action(Character* c) {
    if (!c) return;
    if (kitbag::DLog::Writes(kitbag::DLog::Level::Normal))
        kitbag::DLog::Log("Obstacled " + gameObject()->name, this);
    if (jump) c->JumpUp(jumpHeight, jumpTime, jumpy);
    // This test has to come before the random pick, since an empty list has no index to choose. A
    // launch made above stays in force.
    if (trickAnims.empty()) {
        kitbag::DLog::Error("TypicalObstacle has no tricks", this);
        return;
    }
    c->SetTrick(
        trickAnims[static_cast<size_t>(kitbag::FrameworkExtensions::RandomIndex(trickAnims))]);
}

void TypicalObstacle::Describe(engine::ClassBuilder<TypicalObstacle>& b) {
    b.Field("animationTrigger", &TypicalObstacle::animationTrigger);
    b.Field("jump", &TypicalObstacle::jump).Field("jumpy", &TypicalObstacle::jumpy);
    b.Field("speedup", &TypicalObstacle::speedup);
    b.Field("jumpHeight", &TypicalObstacle::jumpHeight);
    b.Field("jumpTime", &TypicalObstacle::jumpTime);
    b.Field("delay", &TypicalObstacle::delay);
    b.Field("delayControlsTime", &TypicalObstacle::delayControlsTime);
    b.Field("trickAnims", &TypicalObstacle::trickAnims);
}

HUSHRUN_REGISTER_TYPE(TypicalObstacle)

}  // namespace game
