// The runner's states through the test course, whether its driver or the recorded touches play
// it: edge jump, landing, climb, climb-over, drop off the top, landing, cover, leave it, vault,
// hop, flip and pad launches with their landings.
#pragma once

#include <vector>

#include "game/player/character.h"

namespace course_test {

inline const std::vector<game::Character::MyState>& CourseStates() {
    using State = game::Character::MyState;
    static const std::vector<State> states{
        State::Grounded, State::Falling,  State::Grounded, State::Climbing, State::Grounded,
        State::Falling,  State::Grounded, State::Hiding,   State::Grounded, State::Falling,
        State::Grounded, State::Falling,  State::Grounded, State::Falling,  State::Grounded,
        State::Falling,  State::Grounded};
    return states;
}

}  // namespace course_test
