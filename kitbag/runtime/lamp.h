// Lamp: a small flashing-light value. A flash jumps to a new random hue at full power and fades
// back to the grey neutral over two seconds of UpdateLights.
#pragma once

#include "engine/core/color.h"

namespace kitbag {

class Lamp {
public:
    // Hue 0..1.
    float colorHue = 0.0f;
    // Flash strength 0..1.
    float activatedPower = 0.0f;
    // The colour of every lamp at rest: RGBA (120, 120, 120, 108) / 255.
    static const engine::Color neutral;

    // Full power and a hue step of 0.2 to 0.9, wrapped into 0..1.
    void StartFlash();
    void EndFlash();
    // Fades by half the full power per second, not below zero.
    void UpdateLights(float deltaTime);
    bool isShining() const { return activatedPower > 0.001f; }
    // From neutral towards the saturated, full-value colour of colorHue by activatedPower;
    // neutral when not shining.
    engine::Color GetColor() const;
};

inline constexpr engine::Color Lamp::neutral{0.47058824f, 0.47058824f, 0.47058824f, 0.42352942f};

}  // namespace kitbag
