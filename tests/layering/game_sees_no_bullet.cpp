// Probe: Bullet belongs to the physics module; game code cannot include it.
#include <btBulletDynamicsCommon.h>
