// Animation clips: keyframed curves on the local position, Euler rotation and scale of named child
// transforms, a length, a loop flag, optional root motion and events.
#pragma once

#include <string>
#include <vector>

#include "engine/core/animation_curve.h"
#include "engine/core/type_info.h"
#include "engine/core/vector3.h"

namespace engine {

// What one curve drives: group (position, rotation, scale) times 3 plus the axis.
enum class ClipChannel : uint8_t {
    PositionX,
    PositionY,
    PositionZ,
    EulerX,
    EulerY,
    EulerZ,
    ScaleX,
    ScaleY,
    ScaleZ,
};

struct ClipCurve {
    // Child transform path relative to the animator's object ("" is the object itself), names
    // separated by '/'.
    std::string path;
    ClipChannel channel = ClipChannel::PositionX;
    AnimationCurve curve;  // time in seconds of the clip
};

struct AnimationEvent {
    float time = 0;            // seconds into the clip
    std::string functionName;  // called on every component of the animator's object that has it
    MethodArgument argument;   // None, Int, Float or String
};

struct AnimationClip {
    std::string name;
    float length = 1;  // seconds, above 0
    bool loop = false;
    std::vector<ClipCurve> curves;
    // Root motion over the whole clip length, applied to the object when the animator's
    // applyRootMotion is on: a turn about world up (degrees, positive turns +z towards +x) and a
    // displacement in the object's own frame.
    bool hasRootMotion = false;
    float rootTurn = 0;
    Vector3 rootDisplacement;
    std::vector<AnimationEvent> events;
};

}  // namespace engine
