// CoinDrop: a coin dropped by a dead guard. It tumbles out under physics for dropTime, then homes
// in on the character (from 1.2 x dropTime through everything, without collider or gravity),
// and on arrival adds its value to the gold counter, tells the character's money label and
// plays its pickup effect, which outlives the coin.
#pragma once

#include <cstdint>

#include "engine/core/class_description.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_system.h"

namespace game {

class CoinDrop : public engine::Behaviour {
    HUSHRUN_TYPE(CoinDrop, engine::Behaviour)

public:
    int32_t moneyAmount = 1;  // gold value
    float rotationSpeed = 0;  // degrees per second about the vertical
    float dropTime = 0;       // seconds of free flight before homing
    float acc = 0;            // velocity added towards the character each frame
    float airFriction = 1;    // velocity factor applied each frame
    float fakeSpeed = 0;      // fraction of the remaining gap closed per second
    float pickRange = 0;      // units
    engine::Ref<engine::ParticleSystem> coinCollect;

    float dropTimer = 0;
    engine::Ref<engine::Rigidbody> rb;
    engine::Ref<engine::Collider> c;
    bool collected = false;  // added to the balance (once)

    void Start() override;
    void Update() override;

    static void Describe(engine::ClassBuilder<CoinDrop>& b);
};

}  // namespace game
