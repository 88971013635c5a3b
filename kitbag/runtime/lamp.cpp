// Lamp: flash, fade and colour.
#include "kitbag/runtime/lamp.h"

#include "engine/core/random.h"

namespace kitbag {

// Keeps a flash as a power that drops with time and uses it to mix the resting grey with a hue
// that moves on at each flash.
void Lamp::StartFlash() {
    activatedPower = 1.0f;
    colorHue += engine::Random::value() * 0.7f + 0.2f;
    // Hue 0.9 plus a step of 0.5 gives 1.4, wrapped to 0.4.
    if (colorHue > 1.0f) colorHue -= 1.0f;
}

void Lamp::EndFlash() {
    activatedPower = 0.0f;
}

void Lamp::UpdateLights(float deltaTime) {
    activatedPower -= deltaTime * 0.5f;
    if (activatedPower < 0.0f) activatedPower = 0.0f;
}

engine::Color Lamp::GetColor() const {
    if (!isShining()) return neutral;
    return engine::Color::Lerp(neutral, engine::Color::HSVToRGB(colorHue, 1.0f, 1.0f),
                               activatedPower);
}

}  // namespace kitbag
