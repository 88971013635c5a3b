// RectMask2D: clips drawing and pointer hits of everything below it to its rect (the scroll
// view's viewport). Clipping is by the screen-space bounding box of the rect.
#pragma once

#include "engine/core/component.h"

namespace engine {

class RectMask2D : public Behaviour {
    HUSHRUN_TYPE(RectMask2D, Behaviour)
};

}  // namespace engine
