// Probe: the engine's back room is closed to code outside the engine.
#include "engine/core/internal/lifecycle.h"
