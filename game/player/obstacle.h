// Obstacle: a level piece that acts on the running character, either when the character's
// forward probe finds it just ahead or when the character's body touches it in one of the
// accepted states. The kinds (TypicalObstacle, JumpPad) say what the action does.
#pragma once

#include <vector>

#include "engine/core/class_description.h"
#include "engine/core/component.h"
#include "game/player/character.h"

namespace game {

class Obstacle : public engine::Behaviour {
    HUSHRUN_TYPE(Obstacle, engine::Behaviour)

public:
    // The character states in which a contact acts.
    std::vector<Character::MyState> statesAvailable;
    bool activateOnCollision = false;
    // The character's forward probe may act on it.
    bool activateOnRunPrediction = false;
    // The probe acts only when its hit distance (world units) lies strictly between these.
    float predictionTimeMax = 0;
    float predictionTimeMin = 0;

    bool CheckForState(Character::MyState state) const;
    virtual void Action(Character* c) = 0;

    void OnCollisionEnter(const engine::Collision& collision) override;

    static void Describe(engine::ClassBuilder<Obstacle>& b);
};

}  // namespace game
