// Gradient: colour keys and alpha keys over 0..1, blended linearly (trails, particle colours).
#pragma once

#include <vector>

#include "engine/core/color.h"

namespace engine {

template <class T>
class ClassBuilder;

struct GradientColorKey {
    Color color;
    float time;  // 0..1
    static void Describe(ClassBuilder<GradientColorKey>& b);
};
struct GradientAlphaKey {
    float alpha;
    float time;
    static void Describe(ClassBuilder<GradientAlphaKey>& b);
};

struct Gradient {
    // Keys in increasing time; no keys gives white (colour) and opaque (alpha).
    std::vector<GradientColorKey> colorKeys;
    std::vector<GradientAlphaKey> alphaKeys;
    void SetKeys(std::vector<GradientColorKey> c, std::vector<GradientAlphaKey> a) {
        colorKeys = std::move(c);
        alphaKeys = std::move(a);
    }
    // In content: { "colorKeys": [{ "color": c, "time": t }], "alphaKeys": [{ "alpha": a,
    // "time": t }] }.
    static void Describe(ClassBuilder<Gradient>& b);
    // Clamped to the first and last key outside their times.
    Color Evaluate(float t) const {
        Color out = Color::white;
        if (!colorKeys.empty()) {
            out = colorKeys.back().color;
            if (t <= colorKeys.front().time) out = colorKeys.front().color;
            for (size_t i = 0; i + 1 < colorKeys.size(); ++i) {
                const auto &a = colorKeys[i], &b = colorKeys[i + 1];
                if (t >= a.time && t <= b.time) {
                    float d = b.time - a.time;
                    out = Color::Lerp(a.color, b.color, d > 0 ? (t - a.time) / d : 0.0f);
                    break;
                }
            }
        }
        out.a = 1.0f;
        if (!alphaKeys.empty()) {
            out.a = alphaKeys.back().alpha;
            if (t <= alphaKeys.front().time) out.a = alphaKeys.front().alpha;
            for (size_t i = 0; i + 1 < alphaKeys.size(); ++i) {
                const auto &a = alphaKeys[i], &b = alphaKeys[i + 1];
                if (t >= a.time && t <= b.time) {
                    float d = b.time - a.time;
                    out.a = Mathf::Lerp(a.alpha, b.alpha, d > 0 ? (t - a.time) / d : 0.0f);
                    break;
                }
            }
        }
        return out;
    }
};

}  // namespace engine
