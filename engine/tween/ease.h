// Easing functions: linear and the Penner in/out/in-out families, evaluated on a 0..1 fraction.
#pragma once

#include <cstdint>

namespace engine {

enum class Ease : uint8_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

struct Easing {
    static constexpr Ease defaultEase = Ease::OutQuad;
    // Back's overshoot and elastic's amplitude when none is given.
    static constexpr float defaultOvershoot = 1.70158f;
    static constexpr int count = static_cast<int>(Ease::InOutBounce) + 1;

    // The eased fraction at `time` seconds of a tween lasting `duration` seconds. For back,
    // `overshootOrAmplitude` is the overshoot; for elastic it is the amplitude (below 1 it counts
    // as 1) and `period` is in seconds (0: 0.3 of the duration, for the in-out form too). Every
    // ease gives exactly 0 at time 0 and exactly 1 at the duration; a duration of 0 gives 1.
    static float Evaluate(Ease ease, float time, float duration,
                          float overshootOrAmplitude = defaultOvershoot, float period = 0.0f);
    // The same on a fraction of a one-second tween.
    static float Evaluate(Ease ease, float t) { return Evaluate(ease, t, 1.0f); }

    // "OutQuad" etc.; null for a value outside the enum.
    static const char* Name(Ease ease);
};

}  // namespace engine
