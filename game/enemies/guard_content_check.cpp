// GuardContentCheck: styles, routes, animator parameters, turn clips and renderer materials.
#include "game/enemies/guard_content_check.h"

#include <cmath>
#include <memory>

#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "game/enemies/enemy.h"
#include "game/player/animator_parameter_check.h"

namespace game {

namespace {

using Errors = std::vector<engine::ContentError>;

// The turn started by `trigger` must be a 180-degree root-motion turn (negative to the left)
// whose clip calls Rotated at its end.
void CheckTurn(const std::string& file, const std::string& who, const engine::AnimatorController& c,
               const char* trigger, float sign, Errors& errors) {
    // Works on every transition that has a condition on the trigger, whatever else that transition
    // requires, so each state the trigger can lead to is checked on its own.
    const int p = c.FindParameter(trigger);
    if (p < 0) return;  // reported with the parameters
    bool found = false;
    for (const engine::AnimatorTransition& t : c.transitions) {
        bool uses = false;
        for (const engine::AnimatorCondition& cond : t.conditions) uses |= cond.parameter == p;
        // A target outside the state list cannot be looked up and does not count as found; if no
        // other transition uses the trigger, the error after the loop reports it.
        if (!uses || t.to < 0 || t.to >= static_cast<int>(c.states.size())) continue;
        found = true;
        const engine::AnimatorState& s = c.states[static_cast<size_t>(t.to)];
        const engine::AnimationClip& clip = *c.clips[static_cast<size_t>(s.clip)];
        const std::string where = who + ": the turn state \"" + s.name + "\" of " + c.path;
        // The sign gives the direction: "Rotate L" passes -1 and wants -180, so a clip turning
        // -179.5 is half a degree off and is reported. The tolerance only absorbs float rounding.
        if (!clip.hasRootMotion || std::fabs(clip.rootTurn - sign * 180.0f) > 1e-3f)
            errors.push_back({file, "",
                              where + " must turn exactly " + (sign < 0 ? "-180" : "180") +
                                  " degrees by root motion (it turns " +
                                  std::to_string(clip.rootTurn) + ")"});
        // One matching event is enough. It has to lie within a millisecond of the clip's length:
        // in a 1.2 s clip, Rotated at 1.15 s does not count.
        bool ends = false;
        for (const engine::AnimationEvent& e : clip.events)
            ends |= e.functionName == "Rotated" && std::fabs(e.time - clip.length) < 1e-3f;
        if (!ends)
            errors.push_back({file, "",
                              where + " must call Rotated at its end (time " +
                                  std::to_string(clip.length) + ")"});
    }
    if (!found)
        errors.push_back(
            {file, "",
             who + ": no transition of " + c.path + " starts a turn on \"" + trigger + "\""});
}

void CheckAnimator(const std::string& file, const std::string& who, const Enemy& e,
                   Errors& errors) {
    int count = 0;
    const Enemy::AnimatorParameterUse* uses = Enemy::AnimatorParameters(count);
    // Declared out here so that whatever the call stores in it outlives both turn checks below,
    // which still read the controller.
    std::shared_ptr<const engine::AnimatorController> loaded;
    const engine::AnimatorController* controller = CheckAnimatorParameters(
        file, who, e.animator.Get(), uses, count, "the guard", loaded, errors);
    // With no controller there are no transitions to look at, so the turn checks are skipped.
    if (!controller) return;
    // These names must stay equal to the guard's own trigger names, which are private to Enemy and
    // so repeated here.
    CheckTurn(file, who, *controller, "Rotate L", -1, errors);
    CheckTurn(file, who, *controller, "Rotate R", 1, errors);
}

// Appends one error per problem and carries on, so a guard with several mistakes gets them all
// reported in one run.
void CheckEnemy(const std::string& file, const Enemy& e, Errors& errors) {
    const std::string who = "Enemy on '" + e.gameObject()->name + "'";
    // Compared as plain numbers, because authored data can hold a value that no enumerator has.
    const auto ai = static_cast<int32_t>(e.aiStyle);
    const auto rot = static_cast<int32_t>(e.rotationStyle);
    if (ai < 0 || ai > 1)
        errors.push_back({file, "",
                          who + ": aiStyle " + std::to_string(ai) +
                              " is not a style (Rotational 0 or Patrol 1); it would stand"});
    if (rot < 0 || rot > 4)
        errors.push_back({file, "",
                          who + ": rotationStyle " + std::to_string(rot) +
                              " is not a style (0 to 4); it would stand"});
    if (e.aiStyle == Enemy::AIStyle::Patrol) {
        // Only direct children count as route points, and a missing points object counts as a
        // route of 0.
        const int n = e.points ? e.points->transform()->childCount() : 0;
        if (n < 2)
            errors.push_back({file, "",
                              who + ": a patrol route needs at least two points, '" +
                                  (e.points ? e.points->name : std::string("(no points)")) +
                                  "' has " + std::to_string(n) + "; it would stand"});
    }
    // Two is the exact number because the guard's silhouette goes in as the third material while
    // the player is near. The name travels with the pointer so that an unset renderer can still be
    // named in the error.
    for (const auto& [name, r] : {std::pair{"charRenderer", e.charRenderer.Get()},
                                  std::pair{"charGunRenderer", e.charGunRenderer.Get()}}) {
        if (!r)
            errors.push_back({file, "", who + ": " + name + " is not set"});
        else if (r->sharedMaterials().size() != 2)
            errors.push_back({file, "",
                              who + ": " + name + " on '" + r->gameObject()->name +
                                  "' must carry exactly two materials, not " +
                                  std::to_string(r->sharedMaterials().size())});
    }
    CheckAnimator(file, who, e, errors);
}

// Visits the object itself first, then its children to any depth, so a guard nested inside a
// prefab is found too.
void Walk(const std::string& file, engine::Transform* t, Errors& errors) {
    if (auto* e = t->gameObject()->GetComponent<Enemy>()) CheckEnemy(file, *e, errors);
    for (int i = 0; i < t->childCount(); ++i) Walk(file, t->GetChild(i), errors);
}

}  // namespace

// Looks only at the listed objects and does not descend, so a guard on a child is checked only if
// the child is in the list as well. Null entries are skipped.
void GuardContentCheck::Check(const std::string& file,
                              const std::vector<engine::GameObject*>& objects, Errors& errors) {
    for (const engine::GameObject* go : objects)
        if (go)
            if (auto* e = go->GetComponent<Enemy>()) CheckEnemy(file, *e, errors);
}

// Here only the root is given, so the whole hierarchy below it is walked; a null root adds no
// errors.
void GuardContentCheck::CheckPrefab(const std::string& file, engine::GameObject* root,
                                    Errors& errors) {
    if (root) Walk(file, root->transform(), errors);
}

}  // namespace game
