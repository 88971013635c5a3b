/*
 * Compares the parameters some code sets on an animator with those its controller declares, and
 * reports each missing or differently typed one as a content error. The controller is the
 * animator's own if it has one, otherwise it is loaded from the animator's path. A missing
 * animator or controller ends the check early, while parameter errors are collected to the end.
 */
#include "game/player/animator_parameter_check.h"

#include "engine/animation/animator.h"

namespace game {

namespace {

const char* KindName(engine::AnimatorParameterType t) {
    switch (t) {
        case engine::AnimatorParameterType::Float:
            return "float";
        case engine::AnimatorParameterType::Int:
            return "int";
        case engine::AnimatorParameterType::Bool:
            return "bool";
        case engine::AnimatorParameterType::Trigger:
            return "trigger";
    }
    return "?";
}

}  // namespace

// Returns the controller even when parameters were wrong, so only `errors` tells whether the check
// passed; null means there was no controller to check. A controller loaded here is owned by
// `loaded`, which the caller must keep for as long as it uses the result.
const engine::AnimatorController* CheckAnimatorParameters(
    const std::string& file, const std::string& who, const engine::Animator* animator,
    const AnimatorParameterUse* uses, int count, const std::string& setter,
    std::shared_ptr<const engine::AnimatorController>& loaded,
    std::vector<engine::ContentError>& errors) {
    if (!animator) {
        errors.push_back({file, "", who + " has no animator"});
        return nullptr;
    }
    std::string error;
    const engine::AnimatorController* controller = animator->controller();
    if (!controller && !animator->controllerPath.empty()) {
        loaded = engine::AnimatorController::Load(animator->controllerPath, error);
        controller = loaded.get();
    }
    if (!controller) {
        // The load error is added only when there is one; an empty path never tries a load.
        errors.push_back(
            {file, "",
             who + ": its animator has no controller" + (error.empty() ? "" : " (" + error + ")")});
        return nullptr;
    }
    for (int i = 0; i < count; ++i) {
        const int p = controller->FindParameter(uses[i].name);
        const std::string where = who + ": the animator controller " + controller->path;
        if (p < 0) {
            errors.push_back({file, "",
                              where + " lacks the parameter \"" + uses[i].name + "\" (" +
                                  KindName(uses[i].type) + ") that " + setter + " sets"});
        } else if (controller->parameters[static_cast<size_t>(p)].type != uses[i].type) {
            errors.push_back({file, "",
                              where + " has the parameter \"" + uses[i].name + "\" as a " +
                                  KindName(controller->parameters[static_cast<size_t>(p)].type) +
                                  ", but " + setter + " sets it as a " + KindName(uses[i].type)});
        }
    }
    return controller;
}

}  // namespace game
