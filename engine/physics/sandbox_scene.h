// The physics sandbox: a built-in scene ("sandbox") with a floor, walls, ramps, boxes, a capsule
// and a ragdoll dropped from a height. It doubles as the physics module's runnable example.
#pragma once

#include <vector>

#include "engine/core/scene.h"
#include "engine/core/vector3.h"

namespace engine {

class GameObject;
class Rigidbody;

// Builds a ragdoll of 11 bones (pelvis, chest, head, upper and lower arms and legs) joined by
// character joints, standing with its pelvis at `pelvis`. Returns its bodies, pelvis first.
std::vector<Rigidbody*> BuildRagdoll(const Vector3& pelvis);

// Fills `scene` with the sandbox (objects land in the active scene while it builds).
void BuildSandboxScene(Scene scene);

// Registers "sandbox" with the scene manager (also done at start-up by a static initialiser).
void RegisterSandboxScene();

}  // namespace engine
