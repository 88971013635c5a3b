// TypicalObstacle: a box to vault, a gap to hop, a block to flip over. It may launch the
// character (launch first, trick after, so a vault from it lands in a crawl) and always plays
// one of its tricks. An empty trick list is a content error; at run time it then launches
// without a trick.
#pragma once

#include <string>
#include <vector>

#include "game/player/obstacle.h"

namespace game {

class TypicalObstacle : public Obstacle {
    HUSHRUN_TYPE(TypicalObstacle, Obstacle)

public:
    std::string animationTrigger;  // not used
    bool jump = false;             // launches the character
    bool jumpy = false;            // a launch counts as a jump-pad launch
    bool speedup = false;          // not used
    float jumpHeight = 0;          // launch apex, world units
    float jumpTime = 0;            // launch duration, seconds
    float delay = 0;               // not used
    float delayControlsTime = 0;   // not used
    std::vector<Character::TrickAnimation> trickAnims;

    void Action(Character* c) override;

    static void Describe(engine::ClassBuilder<TypicalObstacle>& b);
};

}  // namespace game
