// GuardContentCheck: the validator's rules for guards that the loader cannot know: AI and
// rotation styles inside their enumerations, a patrol route of at least two points, an animator
// with every parameter the guard sets (of its kind), turn clips that turn exactly half a circle
// by root motion and end with the Rotated event, and body and gun renderers of exactly two
// materials (the silhouette comes as a third).
#pragma once

#include <string>
#include <vector>

#include "engine/core/content_error.h"

namespace engine {
class GameObject;
}

namespace game {

class GuardContentCheck {
public:
    // Checks the objects built from `file` (a scene or a prefab), one error per problem, each
    // naming the file, the object and what is wrong.
    static void Check(const std::string& file, const std::vector<engine::GameObject*>& objects,
                      std::vector<engine::ContentError>& errors);
    // The same for a prefab template: its root and everything below it.
    static void CheckPrefab(const std::string& file, engine::GameObject* root,
                            std::vector<engine::ContentError>& errors);
};

}  // namespace game
