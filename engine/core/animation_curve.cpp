// AnimationCurve evaluation and key editing.
#include "engine/core/animation_curve.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

namespace {

// Evaluates and edits a curve whose keys must be in ascending time, since lookups use binary
// search. The constructors sort once, and AddKey and MoveKey then insert at the right place
// instead of sorting again. AddKey refuses a time that is already taken, while keys given to a
// constructor may share one.
bool EarlierThan(const Keyframe& a, const Keyframe& b) {
    return a.time < b.time;
}

bool HasKeyAt(const std::vector<Keyframe>& keys, float time) {
    auto it = std::lower_bound(keys.begin(), keys.end(), Keyframe(time, 0.0f), EarlierThan);
    return it != keys.end() && it->time == time;
}

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keysIn) : keys(std::move(keysIn)) {
    SortKeys();
}

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keysIn) : keys(keysIn) {
    SortKeys();
}

void AnimationCurve::SortKeys() {
    // Stable, so keys with the same time keep the order they were given in.
    std::stable_sort(keys.begin(), keys.end(), EarlierThan);
}

float AnimationCurve::Evaluate(float t) const {
    if (keys.empty()) return 0.0f;
    // For a real number t, these two clamps leave it strictly between the first and last times, so
    // next below is neither begin() nor end().
    if (keys.size() == 1 || t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // The first key after t; the one before it starts the segment, so d > 0.
    auto next = std::upper_bound(keys.begin(), keys.end(), Keyframe(t, 0.0f), EarlierThan);
    const Keyframe& k0 = *(next - 1);
    const Keyframe& k1 = *next;
    float m0 = k0.outTangent;
    float m1 = k1.inTangent;
    if (std::isinf(m0) || std::isinf(m1)) return k0.value;
    float d = k1.time - k0.time;
    float s = (t - k0.time) / d;
    float s2 = s * s;
    float s3 = s2 * s;
    // Weights of the cubic Hermite form, with tangents scaled by d because they are per second
    // while s runs from 0 to 1. EaseInOut(0, 0, 2, 10) at t = 0.5 has s = 0.25 and h01 = 0.15625,
    // giving 1.5625.
    float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    float h10 = s3 - 2.0f * s2 + s;
    float h01 = -2.0f * s3 + 3.0f * s2;
    float h11 = s3 - s2;
    return h00 * k0.value + h10 * d * m0 + h01 * k1.value + h11 * d * m1;
}

int AnimationCurve::AddKey(float time, float value) {
    return AddKey(Keyframe(time, value));
}

int AnimationCurve::AddKey(const Keyframe& key) {
    if (HasKeyAt(keys, key.time)) return -1;
    auto it = std::upper_bound(keys.begin(), keys.end(), key, EarlierThan);
    // Take begin() only after the insert, which may reallocate.
    auto placed = keys.insert(it, key);
    return static_cast<int>(placed - keys.begin());
}

int AnimationCurve::MoveKey(int index, const Keyframe& key) {
    if (index < 0 || index >= length()) return -1;
    if (keys[index].time != key.time && HasKeyAt(keys, key.time)) return -1;
    // Erased first, or AddKey would find the old key at an unchanged time and refuse.
    keys.erase(keys.begin() + index);
    return AddKey(key);
}

void AnimationCurve::RemoveKey(int index) {
    if (index < 0 || index >= length()) return;
    keys.erase(keys.begin() + index);
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // Equal times would divide by zero, so the slope is then 0.
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return AnimationCurve{Keyframe(t0, v0, slope, slope), Keyframe(t1, v1, slope, slope)};
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve{Keyframe(t0, v0), Keyframe(t1, v1)};
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float v) {
    return AnimationCurve{Keyframe(t0, v), Keyframe(t1, v)};
}

}  // namespace engine
