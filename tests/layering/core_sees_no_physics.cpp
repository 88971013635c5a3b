// Probe: the engine's ground floor cannot reach the modules built on it.
#include "engine/physics/rigidbody.h"
