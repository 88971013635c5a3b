// The content check that an authored animator has every parameter a component sets, of the kind
// it sets; the runner's and the guard's checks share it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animator_controller.h"
#include "engine/core/content_error.h"

namespace engine {
class Animator;
}

namespace game {

// One animator parameter a component sets, with its kind.
struct AnimatorParameterUse {
    const char* name;
    engine::AnimatorParameterType type;
};

// Checks `animator` (of the object `who` names) against the `count` parameters in `uses`, which
// `setter` ("the guard", "the character") sets; appends one error per problem. Returns the
// controller it checked, or null when there is none (reported); a controller loaded from its
// path for the check is kept alive in `loaded`.
const engine::AnimatorController* CheckAnimatorParameters(
    const std::string& file, const std::string& who, const engine::Animator* animator,
    const AnimatorParameterUse* uses, int count, const std::string& setter,
    std::shared_ptr<const engine::AnimatorController>& loaded,
    std::vector<engine::ContentError>& errors);

}  // namespace game
