// Probe: engine code cannot reach the framework above it.
#include "kitbag/variables/boolean_variable.h"
