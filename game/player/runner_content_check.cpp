// RunnerContentCheck: animator parameters of characters, trick lists of obstacles.
#include "game/player/runner_content_check.h"

#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "game/player/character.h"
#include "game/player/jump_pad.h"
#include "game/player/typical_obstacle.h"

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

void CheckCharacter(const std::string& file, const Character& c,
                    std::vector<engine::ContentError>& errors) {
    const std::string who = "Character on '" + c.gameObject()->name + "'";
    const engine::Animator* animator = c.animator.Get();
    if (!animator) {
        errors.push_back({file, "", who + " has no animator"});
        return;
    }
    std::string error;
    auto controller = animator->controller();
    std::shared_ptr<const engine::AnimatorController> loaded;
    if (!controller && !animator->controllerPath.empty()) {
        loaded = engine::AnimatorController::Load(animator->controllerPath, error);
        controller = loaded.get();
    }
    if (!controller) {
        errors.push_back(
            {file, "",
             who + ": its animator has no controller" + (error.empty() ? "" : " (" + error + ")")});
        return;
    }
    int count = 0;
    const Character::AnimatorParameterUse* uses = Character::AnimatorParameters(count);
    for (int i = 0; i < count; ++i) {
        const int p = controller->FindParameter(uses[i].name);
        const std::string where = who + ": the animator controller " + controller->path;
        if (p < 0) {
            errors.push_back({file, "",
                              where + " lacks the parameter \"" + uses[i].name + "\" (" +
                                  KindName(uses[i].type) + ") that the character sets"});
        } else if (controller->parameters[static_cast<size_t>(p)].type != uses[i].type) {
            errors.push_back({file, "",
                              where + " has the parameter \"" + uses[i].name + "\" as a " +
                                  KindName(controller->parameters[static_cast<size_t>(p)].type) +
                                  ", but the character sets it as a " + KindName(uses[i].type)});
        }
    }
}

void CheckObject(const std::string& file, const engine::GameObject& go,
                 std::vector<engine::ContentError>& errors) {
    if (auto* c = go.GetComponent<Character>()) CheckCharacter(file, *c, errors);
    if (auto* o = go.GetComponent<TypicalObstacle>(); o && o->trickAnims.empty())
        errors.push_back({file, "",
                          "TypicalObstacle on '" + go.name +
                              "' has an empty trick list (trickAnims needs at least one trick)"});
    if (auto* p = go.GetComponent<JumpPad>(); p && p->trickAnim.empty())
        errors.push_back({file, "",
                          "JumpPad on '" + go.name +
                              "' has an empty trick list (trickAnim needs at least one trick)"});
}

void Walk(const std::string& file, engine::Transform* t,
          std::vector<engine::ContentError>& errors) {
    CheckObject(file, *t->gameObject(), errors);
    for (int i = 0; i < t->childCount(); ++i) Walk(file, t->GetChild(i), errors);
}

}  // namespace

void RunnerContentCheck::Check(const std::string& file,
                               const std::vector<engine::GameObject*>& objects,
                               std::vector<engine::ContentError>& errors) {
    for (const engine::GameObject* go : objects)
        if (go) CheckObject(file, *go, errors);
}

void RunnerContentCheck::CheckPrefab(const std::string& file, engine::GameObject* root,
                                     std::vector<engine::ContentError>& errors) {
    if (root) Walk(file, root->transform(), errors);
}

}  // namespace game
