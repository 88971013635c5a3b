// Control: the physics module compiles against Bullet and its own internals.
#include <btBulletDynamicsCommon.h>

#include "engine/physics/internal/physics_world_internal.h"
#include "engine/physics/rigidbody.h"
