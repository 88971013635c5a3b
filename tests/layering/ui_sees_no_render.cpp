// Probe: the UI module reaches the renderer only through what core offers.
#include "engine/render/material.h"
