// WayMover: the scene's single route mover. It has no fields and does nothing of its own; scenes
// may hold one so routes have an owner.
#pragma once

#include "engine/core/class_description.h"
#include "kitbag/runtime/singleton_mono.h"

namespace game {

class WayMover : public kitbag::SingletonMono<WayMover> {
    HUSHRUN_TYPE(WayMover, kitbag::SingletonMono<WayMover>)
};

}  // namespace game
