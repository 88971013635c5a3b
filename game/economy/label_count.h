// The counters' label count: a smooth-step from one number to another over a duration.
#pragma once

#include <algorithm>
#include <cstdint>

namespace game {

struct LabelCount {
    // The number shown t seconds into a count of `duration` seconds, truncated toward zero.
    static int Value(int from, int to, float t, float duration) {
        float s = duration > 0 ? std::clamp(t / duration, 0.0f, 1.0f) : 1.0f;
        double w = 3.0 * s * s - 2.0 * s * s * s;
        return static_cast<int>(static_cast<int64_t>(from * (1.0 - w) + to * w));
    }
};

}  // namespace game
