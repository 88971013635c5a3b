// SetBorders: lays its children (up to four: bottom, right, top, left) along the edges of the
// part of a surface that the main camera sees. Each border sits on the middle of its edge,
// turned along it and tipped 30 degrees about its own x axis, twice as long as the edge, then
// moved half a unit down its own y axis.
//
// Choices: the layout runs in Start rather than Awake, so the camera and the surface of the same
// scene are awake whichever comes first in the file. Children past the fourth are left alone.
#pragma once

#include "engine/core/class_description.h"
#include "engine/core/component.h"
#include "engine/core/layers.h"
#include "engine/core/vector3.h"

namespace kitbag {

class SetBorders : public engine::Behaviour {
    HUSHRUN_TYPE(SetBorders, engine::Behaviour)

public:
    // The layers of the surface.
    engine::LayerMask planeMask;

    // The first hit of the surface between two points, (0, 0, 0) when there is none.
    engine::Vector3 GetPosOnPlane(const engine::Vector3& start, const engine::Vector3& end) const;

    void Start() override;

    static void Describe(engine::ClassBuilder<SetBorders>& b);

private:
    static constexpr float NEAR_DEPTH = 1.0f;
    static constexpr float FAR_DEPTH = 100.0f;
    static constexpr float TILT = 30.0f;  // degrees about each border's own x axis
};

}  // namespace kitbag
