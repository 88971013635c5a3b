// RunnerContentCheck: animator parameters of characters, trick lists of obstacles.
#include "game/player/runner_content_check.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "game/player/animator_parameter_check.h"
#include "game/player/character.h"
#include "game/player/jump_pad.h"
#include "game/player/typical_obstacle.h"

namespace game {

namespace {

// Collects content errors about runner components instead of stopping at the first. Check and
// CheckPrefab are the entry points, and both end in CheckObject, which tests a single object and
// passes a Character on to CheckCharacter. Findings are appended to the caller's list, so one list
// can gather the results of several files.
void CheckCharacter(const std::string& file, const Character& c,
                    std::vector<engine::ContentError>& errors) {
    const std::string who = "Character on '" + c.gameObject()->name + "'";
    int count = 0;
    const Character::AnimatorParameterUse* uses = Character::AnimatorParameters(count);
    std::shared_ptr<const engine::AnimatorController> loaded;
    CheckAnimatorParameters(file, who, c.animator.Get(), uses, count, "the character", loaded,
                            errors);
}

void CheckObject(const std::string& file, const engine::GameObject& go,
                 std::vector<engine::ContentError>& errors) {
    if (auto* c = go.GetComponent<Character>()) CheckCharacter(file, *c, errors);
    // The tests are independent, so an object carrying several of these components can add an
    // error for each.
    if (auto* o = go.GetComponent<TypicalObstacle>(); o && o->trickAnims.empty())
        errors.push_back({file, "",
                          "TypicalObstacle on '" + go.name +
                              "' has an empty trick list (trickAnims needs at least one trick)"});
    // JumpPad::Action would report the same empty list only once a character is launched; here it
    // shows without playing.
    if (auto* p = go.GetComponent<JumpPad>(); p && p->trickAnim.empty())
        errors.push_back({file, "",
                          "JumpPad on '" + go.name +
                              "' has an empty trick list (trickAnim needs at least one trick)"});
}

// Visits the object before its children, depth first, so a parent's errors precede those of its
// descendants. The transform must not be null; CheckPrefab tests the root before calling.
void Walk(const std::string& file, engine::Transform* t,
          std::vector<engine::ContentError>& errors) {
    CheckObject(file, *t->gameObject(), errors);
    for (int i = 0; i < t->childCount(); ++i) Walk(file, t->GetChild(i), errors);
}

}  // namespace

// Tests just the listed objects and does not descend, so a child is covered only if it is in the
// list itself. Null entries are skipped.
void RunnerContentCheck::Check(const std::string& file,
                               const std::vector<engine::GameObject*>& objects,
                               std::vector<engine::ContentError>& errors) {
    for (const engine::GameObject* go : objects)
        if (go) CheckObject(file, *go, errors);
}

// Takes a single root and walks its whole hierarchy, unlike Check. A null root adds no error.
void RunnerContentCheck::CheckPrefab(const std::string& file, engine::GameObject* root,
                                     std::vector<engine::ContentError>& errors) {
    if (root) Walk(file, root->transform(), errors);
}

}  // namespace game
