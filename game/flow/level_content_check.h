// LevelContentCheck: the validator's rules for level scenes (the scenes of the level loader's
// list): exactly one end point; the character starts standing on ground; every patrolling guard
// has a route of at least two points, each on ground; nothing the player is meant to reach (the
// start, the end point, the authored route's points) lies at or below the fall-death height; and
// every scene of the loader's list is in the build list. A solid collider thinner than a few
// centimetres is refused: it is a decorative marking that snags whatever walks over it.
#pragma once

#include <string>
#include <vector>

#include "engine/core/content_error.h"
#include "engine/core/vector3.h"

namespace engine {
class GameObject;
}

namespace game {

class LevelLoader;

class LevelContentCheck {
public:
    // Below this height a body counts as fallen.
    static constexpr float kFallHeight = -30;
    // How far the top of a ground collider may be from a point said to stand on it.
    static constexpr float kGroundTolerance = 0.3f;
    // A solid collider less tall than this is a lip, never a piece of level.
    static constexpr float kThinCollider = 0.05f;

    // Checks one level scene built from `file`.
    static void Check(const std::string& file, const std::vector<engine::GameObject*>& objects,
                      std::vector<engine::ContentError>& errors);
    // Every scene of the loader's list is in the project's build list.
    static void CheckLoader(const std::string& file, const LevelLoader& loader,
                            std::vector<engine::ContentError>& errors);
    // There is a solid collider on a ground layer under `p` whose top is within the tolerance.
    static bool OnGround(const engine::Vector3& p, const std::vector<engine::GameObject*>& objects);
};

}  // namespace game
