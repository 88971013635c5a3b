// Gradient: colour keys and alpha keys over 0..1, blended linearly (trails, particle colours).
#pragma once

#include <vector>

#include "engine/core/color.h"

namespace engine {

struct GradientColorKey {
    Color color;
    float time;  // 0..1
};
struct GradientAlphaKey {
    float alpha;
    float time;
};

struct Gradient {
    // Keys in increasing time; no keys gives white (colour) and opaque (alpha).
    std::vector<GradientColorKey> colorKeys;
    std::vector<GradientAlphaKey> alphaKeys;
    void SetKeys(std::vector<GradientColorKey> c, std::vector<GradientAlphaKey> a) {
        colorKeys = std::move(c);
        alphaKeys = std::move(a);
    }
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
