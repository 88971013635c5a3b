// Catmull-Rom evaluation through an arc-length table, and punch offsets.
#include "engine/tween/tween_path.h"

#include <algorithm>
#include <cstddef>

#include "engine/core/mathf.h"

namespace engine {

// Passes through p1 at s = 0 and p2 at s = 1; p0 and p3 only shape the tangents. For evenly spaced
// values 0, 1, 2, 3, s = 0.5 gives 1.5.
Vector3 CatmullRomPath::Point(const Vector3& p0, const Vector3& p1, const Vector3& p2,
                              const Vector3& p3, float s) {
    float s2 = s * s, s3 = s2 * s;
    return 0.5f * (2.0f * p1 + (p2 - p0) * s + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * s2 +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * s3);
}

void CatmullRomPath::Build(const std::vector<Vector3>& points, int resolution) {
    resolution_ = std::max(1, resolution);
    controls_.clear();
    lengths_.clear();
    if (points.empty()) return;
    const size_t n = points.size();
    // Points 2 and 5 get the outer controls -1 and 8, so the curve has a neighbour on either side
    // of its end segments.
    controls_.push_back(n > 1 ? points[0] + (points[0] - points[1]) : points[0]);
    controls_.insert(controls_.end(), points.begin(), points.end());
    controls_.push_back(n > 1 ? points[n - 1] + (points[n - 1] - points[n - 2]) : points[0]);
    // Four controls make one segment. Without the extra one the table would hold a single length,
    // and Evaluate reads two.
    if (n == 1) controls_.push_back(points[0]);  // one degenerate segment
    lengths_.push_back(0.0f);
    Vector3 prev = controls_[1];
    for (int seg = 0; seg < segmentCount(); ++seg) {
        const Vector3* c = &controls_[static_cast<size_t>(seg)];
        for (int i = 1; i <= resolution_; ++i) {
            Vector3 p = Point(c[0], c[1], c[2], c[3], static_cast<float>(i) / resolution_);
            // Straight distances between samples, so the total is slightly short on bends and
            // closer with a higher resolution.
            lengths_.push_back(lengths_.back() + Vector3::Distance(prev, p));
            prev = p;
        }
    }
}

Vector3 CatmullRomPath::Evaluate(float fraction) const {
    if (controls_.empty()) return Vector3::zero;
    const int segments = segmentCount();
    const float total = length();
    float target = Mathf::Clamp01(fraction) * total;
    // Sample index k covers lengths_[k] .. lengths_[k + 1].
    size_t k = 0;
    // When all points coincide the search is skipped, and span 0 leads to the first point.
    if (total > 0.0f) {
        auto it = std::upper_bound(lengths_.begin(), lengths_.end(), target);
        k = static_cast<size_t>(std::max<std::ptrdiff_t>(0, (it - lengths_.begin()) - 1));
        // At the full length the search runs off the end; this keeps k + 1 inside the table.
        k = std::min(k, lengths_.size() - 2);
    }
    float span = lengths_[k + 1] - lengths_[k];
    float within = span > 0.0f ? (target - lengths_[k]) / span : 0.0f;
    // With resolution 10, k = 13 and within = 0.5 give u = 1.35: segment 1 at s = 0.35.
    float u = (static_cast<float>(k) + within) / resolution_;  // segments from the start
    int seg = static_cast<int>(u);
    float s = u - static_cast<float>(seg);
    if (seg >= segments) {
        seg = segments - 1;
        s = 1.0f;
    }
    const Vector3* c = &controls_[static_cast<size_t>(seg)];
    // At the joints the control point itself is returned, free of rounding.
    if (s <= 0.0f) return c[1];
    if (s >= 1.0f) return c[2];
    return Point(c[0], c[1], c[2], c[3], s);
}

Vector3 PunchOffset(const Vector3& punch, float fraction, float duration, int vibrato,
                    float elasticity) {
    if (fraction <= 0.0f) return Vector3::zero;
    if (fraction >= 1.0f) return Vector3::zero;
    // vibrato 10 over 0.5 s gives 5 segments, or 15 parts in all.
    const int n = std::max(2, static_cast<int>(static_cast<float>(vibrato) * duration));
    const float strength = punch.magnitude();
    elasticity = Mathf::Clamp01(elasticity);
    auto targetOf = [&](int i) -> Vector3 {
        if (i < 0) return Vector3::zero;
        if (i == 0) return punch;
        if (i >= n - 1) return Vector3::zero;
        // With n = 5, target 1 is held to 4/5 of the strength and target 2 to 3/5.
        float decayed = strength * static_cast<float>(n - i) / static_cast<float>(n);
        Vector3 clamped = Vector3::ClampMagnitude(punch, decayed);
        return (i % 2 == 1) ? -clamped * elasticity : clamped;
    };
    // Segment i ends at (i + 1)(i + 2) / 2 of the n (n + 1) / 2 parts.
    const float parts = static_cast<float>(n) * static_cast<float>(n + 1) * 0.5f;
    float at = fraction * parts;
    int i = 0;
    float begin = 0.0f;
    // At fraction 0.5 of 15 parts, at is 7.5: segments of 1, 2 and 3 parts are passed, leaving i =
    // 3, begin = 6 and s = 1.5 / 4 = 0.375. The bound on i keeps rounding from stepping past the
    // last segment.
    while (i < n - 1 && begin + static_cast<float>(i + 1) <= at) {
        begin += static_cast<float>(i + 1);
        ++i;
    }
    float s = Mathf::Clamp01((at - begin) / static_cast<float>(i + 1));
    float eased = -s * (s - 2.0f);
    Vector3 from = targetOf(i - 1), to = targetOf(i);
    return from + (to - from) * eased;
}

}  // namespace engine
