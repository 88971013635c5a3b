// ControlsContentCheck: see-through objects, scanners, and what the controls share.
#include "game/player/controls_content_check.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "game/player/camera_controller2.h"
#include "game/player/character.h"
#include "game/player/obstruction_scanner.h"
#include "game/player/player_controls2.h"
#include "game/player/see_through_object.h"

namespace game {

namespace {

using Errors = std::vector<engine::ContentError>;

// Applies the rules that need only this one object, so scenes and prefabs can share them. Problems
// are appended independently, and one object can yield several errors.
void CheckObject(const std::string& file, const engine::GameObject& go, Errors& errors) {
    if (const auto* s = go.GetComponent<SeeThroughObject>()) {
        const std::string who = "SeeThroughObject on '" + go.name + "'";
        if (!go.GetComponent<engine::Collider>())
            errors.push_back({file, "",
                              who + " has no collider on its own object (the camera's scanner "
                                    "hits the object that carries the component)"});
        const engine::GameObject* shown = s->shownObj.Get();
        const engine::GameObject* hidden = s->hiddenObj.Get();
        // Missing versions are tested first; otherwise two nulls would compare equal and be
        // reported as the same object.
        if (!shown || !hidden)
            errors.push_back({file, "", who + " needs both shownObj and hiddenObj"});
        else if (shown == hidden)
            errors.push_back({file, "", who + ": shownObj and hiddenObj are the same object"});
        if (shown == &go || hidden == &go)
            errors.push_back({file, "",
                              who + ": a version is the object itself (switching would turn off "
                                    "its own collider)"});
    }
    if (const auto* scanner = go.GetComponent<ObstructionScanner>()) {
        const std::string who = "ObstructionScanner on '" + go.name + "'";
        if (!go.GetComponent<engine::Camera>())
            errors.push_back({file, "", who + " is not on a camera"});
        if (scanner->obstructionMask.value == 0)
            errors.push_back({file, "", who + " has an empty obstructionMask"});
    }
}

// Visits the parent before its children, so errors come out in hierarchy order.
void Walk(const std::string& file, engine::Transform* t, Errors& errors) {
    CheckObject(file, *t->gameObject(), errors);
    for (int i = 0; i < t->childCount(); ++i) Walk(file, t->GetChild(i), errors);
}

// The variable a reference reads, or null in constant mode.
template <class R>
const void* VariableOf(const R& r) {
    // Returns the variable's address as an identity, untyped so that references of different kinds
    // can be compared. Null also results when a reference is in variable mode but has no variable
    // set.
    return r.UseConstant() ? nullptr : static_cast<const void*>(r.variable.Get());
}

}  // namespace

// Unlike CheckPrefab this does not descend into children, so a child is checked only if it is
// itself in the list. Null entries are skipped.
void ControlsContentCheck::CheckScene(const std::string& file,
                                      const std::vector<engine::GameObject*>& objects,
                                      Errors& errors) {
    // Gathered in a first pass and compared afterwards, because the character may come later in
    // the list than the controls or cameras. If several characters exist, the last one found is
    // used.
    const Character* character = nullptr;
    std::vector<const PlayerControls2*> controls;
    std::vector<const CameraController2*> cameras;
    for (const engine::GameObject* go : objects) {
        if (!go) continue;
        CheckObject(file, *go, errors);
        if (const auto* c = go->GetComponent<Character>()) character = c;
        if (const auto* p = go->GetComponent<PlayerControls2>()) controls.push_back(p);
        if (const auto* c = go->GetComponent<CameraController2>()) cameras.push_back(c);
    }
    for (const CameraController2* cam : cameras) {
        const std::string who = "CameraController2 on '" + cam->gameObject()->name + "'";
        if (!cam->target) errors.push_back({file, "", who + " has no target to follow"});
        // Identity is compared, not value: two variables that both hold 1 still count as
        // different. A character whose speedK is constant or unset skips the test, but a camera in
        // constant mode beside a character that reads a variable gives null against an address and
        // is reported.
        if (character && VariableOf(character->speedK) &&
            VariableOf(cam->speedK) != VariableOf(character->speedK))
            errors.push_back({file, "", who + ": speedK is not the character's speed factor"});
    }
    // The target rule above applies even without a character; the remaining rules compare against
    // one, so they end here.
    if (!character) return;
    for (const PlayerControls2* p : controls) {
        const std::string who = "PlayerControls2 on '" + p->gameObject()->name + "'";
        // The stick is a direct reference with no constant mode, so its own address is compared;
        // an unset stick is reported once the character reads a variable.
        if (VariableOf(character->inputMovement) &&
            static_cast<const void*>(p->stick.Get()) != VariableOf(character->inputMovement))
            errors.push_back(
                {file, "",
                 who + ": stick is not the variable the character's inputMovement reads"});
        if (VariableOf(character->speedK) && VariableOf(p->slowF) != VariableOf(character->speedK))
            errors.push_back(
                {file, "", who + ": slowF is not the variable the character's speedK reads"});
    }
}

void ControlsContentCheck::CheckPrefab(const std::string& file, engine::GameObject* root,
                                       Errors& errors) {
    // A null root adds no errors.
    if (root) Walk(file, root->transform(), errors);
}

}  // namespace game
