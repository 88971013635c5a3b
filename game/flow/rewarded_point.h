// RewardedPoint: a marker component placed in levels; it has no behaviour of its own.
#pragma once

#include "engine/core/class_description.h"
#include "engine/core/component.h"

namespace game {

class RewardedPoint : public engine::Behaviour {
    HUSHRUN_TYPE(RewardedPoint, engine::Behaviour)

public:
    static void Describe(engine::ClassBuilder<RewardedPoint>&) {}
};

}  // namespace game
