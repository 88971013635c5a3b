// BlobShadow: a soft round shadow under a moving body, laid on whatever ground lies below its
// source (cast straight down each frame), shrinking as the source rises. The renderer has no
// shadow maps; this is what grounds the runner on screen.
#pragma once

#include "engine/core/class_description.h"
#include "engine/core/component.h"
#include "engine/core/layers.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace game {

class BlobShadow : public engine::Behaviour {
    HUSHRUN_TYPE(BlobShadow, engine::Behaviour)

public:
    engine::Ref<engine::Transform> source;  // what casts it (the runner's hips)
    engine::LayerMask groundMask;           // what it lies on
    float size = 0.75f;                     // diameter on the ground at rest, world units
    float restHeight = 1.0f;                // the source's height above the ground at rest
    float maxDistance = 15.0f;              // no shadow when the ground is further below

    void LateUpdate() override;

    static void Describe(engine::ClassBuilder<BlobShadow>& b);
};

}  // namespace game
