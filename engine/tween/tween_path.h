// Catmull-Rom paths with an arc-length table, so that a fraction of the way is a fraction of the
// distance; and the offsets of a punch.
#pragma once

#include <vector>

#include "engine/core/vector3.h"

namespace engine {

class CatmullRomPath {
public:
    // Through `points` (at least one). The end control points mirror the first and last segment.
    // `resolution` samples per segment (at least 1) make the length table. Reuses its storage.
    void Build(const std::vector<Vector3>& points, int resolution = 10);
    // The point at `fraction` (0..1, clamped) of the path's length.
    Vector3 Evaluate(float fraction) const;
    // Length measured through the table.
    float length() const { return lengths_.empty() ? 0.0f : lengths_.back(); }
    int segmentCount() const { return static_cast<int>(controls_.size()) - 3; }

    // The uniform Catmull-Rom point at s (0..1) between p1 and p2.
    static Vector3 Point(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3,
                         float s);

private:
    std::vector<Vector3> controls_;  // mirrored control, the points, mirrored control
    std::vector<float> lengths_;     // cumulative length at every sample; lengths_[0] = 0
    int resolution_ = 10;
};

// Offset of a punch at `fraction` (0..1) of its `duration`: N = max(2, int(vibrato * duration))
// segments lasting in proportion 1, 2, ..., N; their targets are the punch, then alternately minus
// the punch (clamped to a strength decaying linearly from |punch| towards 0, times elasticity)
// and plus the clamped punch, then zero. Each segment eases out quadratically from the previous
// target, so the punch starts and ends at exactly zero.
Vector3 PunchOffset(const Vector3& punch, float fraction, float duration, int vibrato,
                    float elasticity);

}  // namespace engine
