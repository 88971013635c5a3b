// JumpPad: a random trick, then a jump-pad launch.
#include "game/player/jump_pad.h"

#include "engine/core/game_object.h"
#include "kitbag/utils/framework_extensions.h"
#include "kitbag/utils/d_log.h"

namespace game {

// Gives the character one random trick from trickAnim and then launches it with the authored
// height and time. A null character is ignored.
void JumpPad::Action(Character* c) {
    if (!c) return;
    // The level is tested first so that the message is built only when it will be written.
    if (kitbag::DLog::Writes(kitbag::DLog::Level::Normal))
        kitbag::DLog::Log("Jumppad " + gameObject()->name, this);
    // An empty list has no element to index, so it is reported and the launch below still runs.
    if (trickAnim.empty())
        kitbag::DLog::Error("JumpPad has no tricks", this);
    else
        c->SetTrick(
            trickAnim[static_cast<size_t>(kitbag::FrameworkExtensions::RandomIndex(trickAnim))]);
    c->JumpUp(jumpHeight, jumpTime, true);
}

void JumpPad::Describe(engine::ClassBuilder<JumpPad>& b) {
    b.Field("animationTrigger", &JumpPad::animationTrigger);
    b.Field("speedup", &JumpPad::speedup);
    b.Field("jumpHeight", &JumpPad::jumpHeight).Field("jumpTime", &JumpPad::jumpTime);
    b.Field("delay", &JumpPad::delay);
    b.Field("trickAnim", &JumpPad::trickAnim);
}

HUSHRUN_REGISTER_TYPE(JumpPad)

}  // namespace game
