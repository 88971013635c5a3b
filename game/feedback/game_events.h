// What happened in the game, for listeners that only react: the sound service and the haptics.
// Gameplay code raises these beside its own work; nothing in gameplay listens to them, so a
// listener can never change how the game plays. Positions are in the world.
#pragma once

#include "engine/core/event.h"
#include "engine/core/vector3.h"

namespace game {

struct GameEvents {
    using At = engine::Event<const engine::Vector3&>;

    static inline At Jumped;                    // the runner left the ground by itself
    static inline At Landed;                    // the runner touched down after a flight
    static inline At Climbed;                   // the runner grabbed a wall
    static inline At Struck;                    // the runner's strike began on a guard
    static inline At GuardAlerted;              // a guard noticed the runner and starts to aim
    static inline At Shot;                      // a guard fired
    static inline At RagdollFell;               // a body went limp (a guard or the runner)
    static inline At CoinPicked;                // a dropped coin reached the runner
    static inline At Died;                      // the runner was killed
    static inline engine::Event<> CoinArrived;  // a flying coin reached the HUD counter
    static inline engine::Event<> ButtonPressed;
    // The results screen's count-up moved on by one step; `progress` 0..1 of the count.
    static inline engine::Event<float> CountTicked;
    static inline engine::Event<> Fanfare;  // the level is won: the results screen opens

    // Drops every listener (the engine is being reset).
    static void RemoveAllListeners() {
        for (At* e : {&Jumped, &Landed, &Climbed, &Struck, &GuardAlerted, &Shot, &RagdollFell,
                      &CoinPicked, &Died})
            e->RemoveAllListeners();
        CoinArrived.RemoveAllListeners();
        ButtonPressed.RemoveAllListeners();
        CountTicked.RemoveAllListeners();
        Fanfare.RemoveAllListeners();
    }
};

}  // namespace game
