// ControlsContentCheck: the validator's rules for the controls and the camera that the loader
// cannot know. A see-through object needs a collider on its own object (the scanner hits that
// object) and two distinct versions below it; a scanner sits on a camera and has layers to look
// at; in a scene, the controls, the character and the level camera share one stick and one speed
// factor, and the level camera follows something.
#pragma once

#include <string>
#include <vector>

#include "engine/core/content_error.h"

namespace engine {
class GameObject;
}

namespace game {

class ControlsContentCheck {
public:
    // Checks the objects of a scene, appending one error per problem, each naming the file, the
    // object and what is wrong.
    static void CheckScene(const std::string& file, const std::vector<engine::GameObject*>& objects,
                           std::vector<engine::ContentError>& errors);
    // The per-object rules for a prefab template: its root and everything below it.
    static void CheckPrefab(const std::string& file, engine::GameObject* root,
                            std::vector<engine::ContentError>& errors);
};

}  // namespace game
