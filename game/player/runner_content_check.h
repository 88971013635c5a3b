// RunnerContentCheck: the validator's rules for the runner's content that the loader cannot
// know: a character's animator must have every parameter the character sets (of the kind it
// sets), and every obstacle and jump pad needs at least one trick.
#pragma once

#include <string>
#include <vector>

#include "engine/core/content_error.h"

namespace engine {
class GameObject;
}

namespace game {

class RunnerContentCheck {
public:
    // Checks the objects built from `file` (a scene or a prefab), appending one error per
    // problem, each naming the file, the object and what is missing.
    static void Check(const std::string& file, const std::vector<engine::GameObject*>& objects,
                      std::vector<engine::ContentError>& errors);
    // The same for a prefab template: its root and everything below it.
    static void CheckPrefab(const std::string& file, engine::GameObject* root,
                            std::vector<engine::ContentError>& errors);
};

}  // namespace game
