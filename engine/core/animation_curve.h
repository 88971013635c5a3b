// AnimationCurve: a value over time through keyframes joined by Hermite segments.
#pragma once

#include <initializer_list>
#include <vector>

namespace engine {

// Tangents are slopes (value units per second) on each side of the key.
struct Keyframe {
    float time = 0.0f, value = 0.0f, inTangent = 0.0f, outTangent = 0.0f;

    constexpr Keyframe() = default;
    constexpr Keyframe(float time, float value, float inTangent = 0.0f, float outTangent = 0.0f)
        : time(time), value(value), inTangent(inTangent), outTangent(outTangent) {}
};

class AnimationCurve {
public:
    // Kept sorted by time; change them through AddKey / MoveKey / RemoveKey to keep that true.
    std::vector<Keyframe> keys;

    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);
    AnimationCurve(std::initializer_list<Keyframe> keys);

    // The curve's value at time t; clamps to the end values outside the keys, one key gives its
    // value everywhere, no keys give 0. An infinite tangent holds a segment at its left value.
    // Never allocates.
    float Evaluate(float t) const;

    // Inserts a key with flat tangents; returns its index, or -1 when a key already sits at
    // that time.
    int AddKey(float time, float value);
    int AddKey(const Keyframe& key);
    // Replaces key index with key (which may move it); returns its new index, -1 when the index
    // is out of range or another key already sits at the new time.
    int MoveKey(int index, const Keyframe& key);
    void RemoveKey(int index);
    int length() const { return static_cast<int>(keys.size()); }

    // A straight line from (t0, v0) to (t1, v1), tangents being its slope.
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // Eases in and out between the two keys (flat tangents).
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    // Holds value v from t0 to t1.
    static AnimationCurve Constant(float t0, float t1, float v);

private:
    void SortKeys();
};

}  // namespace engine
