// Control: game code sees the public headers of every layer below it.
#include "engine/core/game_object.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/material.h"
#include "game/flow/game_start.h"
#include "kitbag/variables/boolean_variable.h"
