// JumpPad: launches the character high, playing a trick first (the launch's state change then
// clears a vault's crawl mark, so the landing is an ordinary one). An empty trick list is a
// content error; at run time it then launches without a trick.
#pragma once

#include <string>
#include <vector>

#include "game/player/obstacle.h"

namespace game {

class JumpPad : public Obstacle {
    HUSHRUN_TYPE(JumpPad, Obstacle)

public:
    std::string animationTrigger;  // not used
    bool speedup = false;          // not used
    float jumpHeight = 0;          // launch apex, world units
    float jumpTime = 0;            // launch duration, seconds
    float delay = 0;               // not used
    std::vector<Character::TrickAnimation> trickAnim;

    void Action(Character* c) override;

    static void Describe(engine::ClassBuilder<JumpPad>& b);
};

}  // namespace game
