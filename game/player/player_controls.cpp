// PlayerControls: the swipe, its mapping and the decay after the lift.
#include "game/player/player_controls.h"

#include <cmath>

#include "engine/core/mathf.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "kitbag/utils/input_helper.h"

namespace game {

// Update tracks the first touch in viewport coordinates, and MapSwipe turns its horizontal offset
// into -1..1. While touched, the curve's result becomes the output; otherwise the output fades
// from its last value.
HUSHRUN_REGISTER_TYPE(PlayerControls)

namespace {
// Share of the output kept per 1/60 s without a touch.
constexpr float DECAY_PER_60TH = 0.85f;
}  // namespace

void PlayerControls::Awake() {
    _camera = engine::Camera::main();
}

engine::Vector2 PlayerControls::Viewport(const engine::Vector2& screen) {
    // The camera may be missing at Awake or destroyed later, so it is looked up again when needed.
    if (!engine::Exists(_camera.Get())) _camera = engine::Camera::main();
    if (const engine::Camera* cam = _camera.Get()) {
        const engine::Vector3 v = cam->ScreenToViewportPoint({screen.x, screen.y, 0});
        return {v.x, v.y};
    }
    return {screen.x / static_cast<float>(engine::Screen::width),
            screen.y / static_cast<float>(engine::Screen::height)};
}

float PlayerControls::MapSwipe(float dx, float minValue, float maxValue) {
    const float a = std::fabs(dx);
    if (a < minValue) return 0;
    const float sign = engine::Mathf::Sign(dx);
    // This return also protects the division below: past it, minValue <= a < maxValue, so the
    // divisor is positive.
    if (a >= maxValue) return sign;
    // With minValue 0.1 and maxValue 0.5, a dx of -0.3 gives -(0.2 / 0.4) = -0.5.
    return sign * (a - minValue) / (maxValue - minValue);
}

void PlayerControls::Update() {
    const auto& touches = kitbag::InputHelper::GetTouches();
    if (touches.empty()) {
        touched = false;
        pos0 = pos = engine::Vector2::zero;
    } else {
        const bool wasTouched = touched;
        touched = true;
        const engine::Touch& t = touches.front();
        const engine::Vector2 vp = Viewport(t.position);
        if (t.phase == engine::TouchPhase::Began || !wasTouched) pos0 = vp;
        pos = vp;
    }
    const float dx = MapSwipe(pos.x - pos0.x, minValue, maxValue);
    if (touched)
        input.SetValue(curve.Evaluate(dx));
    else
        input.SetValue(input.Value() * std::pow(DECAY_PER_60TH, engine::Time::deltaTime * 60.0f));
}

void PlayerControls::Describe(engine::ClassBuilder<PlayerControls>& b) {
    b.Field("input", &PlayerControls::input)
        .Field("minValue", &PlayerControls::minValue)
        .Field("maxValue", &PlayerControls::maxValue)
        .Field("curve", &PlayerControls::curve);
}

}  // namespace game
