// Probe: the framework cannot reach the game above it.
#include "game/flow/game_start.h"
