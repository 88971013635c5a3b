// Enemy: an armed guard. The character aims at its hitBone; the rest is filled in with the
// guards' work.
#pragma once

#include "engine/core/class_description.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/physics/rigidbody.h"

namespace game {

class Enemy : public engine::Behaviour {
    HUSHRUN_TYPE(Enemy, engine::Behaviour)

public:
    // The ragdoll bone that takes head hits, and that the character aims at.
    engine::Ref<engine::Rigidbody> hitBone;

    static void Describe(engine::ClassBuilder<Enemy>& b);
};

}  // namespace game
