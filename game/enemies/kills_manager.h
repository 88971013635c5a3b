// KillsManager: the kill referee. Every frame it looks at the living guards from the character's
// point of view: it starts a strike on a guard the character will reach in time, makes the
// character crawl near guards, and writes the magnetic pull towards the nearest one. A landed
// strike kills the guard (ragdoll and coins, a noise, a shake, the kill counter, sometimes a
// praise). It also relays noises (kills, a killing jump's landing) to every guard.
//
// Choices of ours:
// - A pending strike does nothing when its guard is already dead (or gone), so a kill is never
//   counted twice and the enemies-left figure never goes below zero.
// - Before play starts (the game controller's started flag) there are no strikes, no crawling
//   and no pull: the guards are waiting too.
#pragma once

#include <vector>

#include "engine/core/class_description.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/vector3.h"
#include "kitbag/runtime/singleton_mono.h"
#include "kitbag/variables/integer_reference.h"
#include "kitbag/variables/vector2_reference.h"

namespace game {

class Character;
class Enemy;

class KillsManager : public kitbag::SingletonMono<KillsManager> {
    HUSHRUN_TYPE(KillsManager, kitbag::SingletonMono<KillsManager>)

public:
    kitbag::IntegerReference killsN;  // kills in this attempt
    engine::Ref<Character> player;
    float hitCD = 1;       // no new strike for this long after one starts, seconds
    float crawlRange = 0;  // an enabled guard nearer than this (3D) makes the character crawl
    float magneticK = 0;   // length of the pull vector
    float magneticMinDistance = 2;
    kitbag::Vector2Reference magnetic;  // output: the pull in the horizontal plane (x, z)
    float hitTimer = 0;                 // counts down; strikes and crawl checks only below 0
    float avgSpeed = 0;                 // the character's base forward speed
    std::vector<engine::Ref<Enemy>> allEnemies;
    engine::Event<const engine::Vector3&> onNoise;
    kitbag::IntegerReference waypointKills;

    void Start() override;
    void Update() override;

    // Starts a strike on that guard.
    void DoHit(Enemy* enemy);
    // Kills the guard now.
    void KillEnemy(Enemy* enemy, bool head);
    // A noise at the character's position (a killing jump's landing).
    void SetLandingNoise();
    void StoreKills();
    int GetKills() const;

    static void Describe(engine::ClassBuilder<KillsManager>& b);

private:
    void RaiseNoise(const engine::Vector3& position);
    bool Started() const;
};

}  // namespace game
