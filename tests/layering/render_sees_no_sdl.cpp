// Probe: SDL belongs to the platform, input and audio modules; the renderer cannot include it.
#include <SDL.h>
