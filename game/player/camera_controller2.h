// CameraController2: the level camera. Its enabled flag also says whether the level is being
// played (the end point and a fall death disable it). The follow itself is filled in with the
// camera work; the character only hands it a new target at death.
#pragma once

#include "engine/core/class_description.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "kitbag/runtime/singleton_mono.h"

namespace game {

class CameraController2 : public kitbag::SingletonMono<CameraController2> {
    HUSHRUN_TYPE(CameraController2, kitbag::SingletonMono<CameraController2>)

public:
    // What is followed: the character, and the ragdoll root after death.
    engine::Ref<engine::Transform> target;

    static void Describe(engine::ClassBuilder<CameraController2>& b);
};

}  // namespace game
