// Obstacle: the state filter and the contact path.
#include "game/player/obstacle.h"

#include <algorithm>

#include "engine/core/game_object.h"

namespace game {

// Filters contacts before they reach a subclass's Action. OnCollisionEnter requires the contact
// flag, a Character on the other object and a state that CheckForState finds in statesAvailable.
// An empty list matches no state, so contact then does nothing.
bool Obstacle::CheckForState(Character::MyState state) const {
    return std::find(statesAvailable.begin(), statesAvailable.end(), state) !=
           statesAvailable.end();
}

void Obstacle::OnCollisionEnter(const engine::Collision& collision) {
    if (!activateOnCollision || !collision.gameObject) return;
    Character* c = collision.gameObject->GetComponent<Character>();
    // Action never receives a null character from this path.
    if (c && CheckForState(c->currentState)) Action(c);
}

void Obstacle::Describe(engine::ClassBuilder<Obstacle>& b) {
    b.Field("statesAvailable", &Obstacle::statesAvailable);
    b.Field("activateOnCollision", &Obstacle::activateOnCollision);
    b.Field("activateOnRunPrediction", &Obstacle::activateOnRunPrediction);
    b.Field("predictionTimeMax", &Obstacle::predictionTimeMax);
    b.Field("predictionTimeMin", &Obstacle::predictionTimeMin);
}

HUSHRUN_REGISTER_TYPE(Obstacle)

}  // namespace game
