// The standard Penner easing formulas, normalised to a change of 1.
#include "engine/tween/ease.h"

#include <cmath>

namespace engine {

namespace {

constexpr float PI = 3.14159265358979f;
constexpr float HALF_PI = PI * 0.5f;
constexpr float TWO_PI = PI * 2.0f;

// Four parabolas of equal steepness, each shifted to its own low point. The first reaches 1 at t =
// 1/2.75 because 2.75 squared is 7.5625; the later ones dip to 0.75, 0.9375 and 0.984375 and
// return to 1.
float OutBounce(float t) {
    if (t < 1.0f / 2.75f) return 7.5625f * t * t;
    if (t < 2.0f / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

// Elastic's phase shift for a unit change: an amplitude below 1 is raised to 1.
float ElasticShift(float& amplitude, float period) {
    // The raised amplitude is written back, since the caller multiplies by it. It also keeps 1 /
    // amplitude within the domain of asin; at exactly 1 both branches give a quarter period.
    if (amplitude < 1.0f) {
        amplitude = 1.0f;
        return period / 4.0f;
    }
    return period / TWO_PI * std::asin(1.0f / amplitude);
}

}  // namespace

float Easing::Evaluate(Ease ease, float time, float duration, float overshootOrAmplitude,
                       float period) {
    // The duration is tested first, so a zero duration never reaches the division and gives 1 even
    // at time 0. Returning the ends here also makes them exact: InExpo's formula would give about
    // 0.001 at t = 0.
    if (duration <= 0.0f || time >= duration) return 1.0f;
    if (time <= 0.0f) return 0.0f;
    const float t = time / duration;
    const float s = overshootOrAmplitude;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0f - std::cos(t * HALF_PI);
        case Ease::OutSine:
            return std::sin(t * HALF_PI);
        case Ease::InOutSine:
            return -0.5f * (std::cos(PI * t) - 1.0f);
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return -t * (t - 2.0f);
        // For t = 0.75, u becomes 0.5 and the result is 0.875.
        case Ease::InOutQuad: {
            float u = t * 2.0f;
            if (u < 1.0f) return 0.5f * u * u;
            u -= 1.0f;
            return -0.5f * (u * (u - 2.0f) - 1.0f);
        }
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            float u = t - 1.0f;
            return u * u * u + 1.0f;
        }
        // In the second half u runs from -1 to 0, so the cube climbs to its end value: t = 0.75
        // gives u = -0.5 and 0.9375.
        case Ease::InOutCubic: {
            float u = t * 2.0f;
            if (u < 1.0f) return 0.5f * u * u * u;
            u -= 2.0f;
            return 0.5f * (u * u * u + 2.0f);
        }
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart: {
            float u = t - 1.0f;
            return -(u * u * u * u - 1.0f);
        }
        // An even power stays positive for negative u, so the second half is negated, unlike the
        // cubic and quintic forms.
        case Ease::InOutQuart: {
            float u = t * 2.0f;
            if (u < 1.0f) return 0.5f * u * u * u * u;
            u -= 2.0f;
            return -0.5f * (u * u * u * u - 2.0f);
        }
        case Ease::InQuint:
            return t * t * t * t * t;
        case Ease::OutQuint: {
            float u = t - 1.0f;
            return u * u * u * u * u + 1.0f;
        }
        case Ease::InOutQuint: {
            float u = t * 2.0f;
            if (u < 1.0f) return 0.5f * u * u * u * u * u;
            u -= 2.0f;
            return 0.5f * (u * u * u * u * u + 2.0f);
        }
        case Ease::InExpo:
            return std::pow(2.0f, 10.0f * (t - 1.0f));
        case Ease::OutExpo:
            return 1.0f - std::pow(2.0f, -10.0f * t);
        case Ease::InOutExpo: {
            float u = t * 2.0f;
            if (u < 1.0f) return 0.5f * std::pow(2.0f, 10.0f * (u - 1.0f));
            return 0.5f * (2.0f - std::pow(2.0f, -10.0f * (u - 1.0f)));
        }
        case Ease::InCirc:
            return -(std::sqrt(1.0f - t * t) - 1.0f);
        case Ease::OutCirc: {
            float u = t - 1.0f;
            return std::sqrt(1.0f - u * u);
        }
        case Ease::InOutCirc: {
            float u = t * 2.0f;
            if (u < 1.0f) return -0.5f * (std::sqrt(1.0f - u * u) - 1.0f);
            u -= 2.0f;
            return 0.5f * (std::sqrt(1.0f - u * u) + 1.0f);
        }
        // Negative while t is below s / (s + 1), about 0.63 for the default overshoot; t = 0.5
        // gives about -0.088.
        case Ease::InBack:
            return t * t * ((s + 1.0f) * t - s);
        case Ease::OutBack: {
            float u = t - 1.0f;
            return u * u * ((s + 1.0f) * u + s) + 1.0f;
        }
        case Ease::InOutBack: {
            // Both halves must use the same k; it then cancels at the midpoint and each gives 0.5.
            float k = s * 1.525f;
            float u = t * 2.0f;
            if (u < 1.0f) return 0.5f * (u * u * ((k + 1.0f) * u - k));
            u -= 2.0f;
            return 0.5f * (u * u * ((k + 1.0f) * u + k) + 2.0f);
        }
        case Ease::InElastic: {
            // The period is in seconds, which is why the fraction is multiplied by duration again
            // inside the sine. A 2 second tween defaults to a period of 0.6.
            float p = period > 0.0f ? period : duration * 0.3f;
            float a = s;
            float shift = ElasticShift(a, p);
            float u = t - 1.0f;
            return -(a * std::pow(2.0f, 10.0f * u) * std::sin((u * duration - shift) * TWO_PI / p));
        }
        case Ease::OutElastic: {
            float p = period > 0.0f ? period : duration * 0.3f;
            float a = s;
            float shift = ElasticShift(a, p);
            // At t = 0 the shift makes the sine equal -1 / a, so the curve starts from 0 whatever
            // the amplitude.
            return a * std::pow(2.0f, -10.0f * t) * std::sin((t * duration - shift) * TWO_PI / p) +
                   1.0f;
        }
        case Ease::InOutElastic: {
            float p = period > 0.0f ? period : duration * 0.3f;
            float a = s;
            float shift = ElasticShift(a, p);
            // u runs from -1 to 1 with the halves meeting at 0, where the shift brings both to
            // 0.5.
            float u = t * 2.0f - 1.0f;
            float phase = (u * duration - shift) * TWO_PI / p;
            if (u < 0.0f) return -0.5f * (a * std::pow(2.0f, 10.0f * u) * std::sin(phase));
            return a * std::pow(2.0f, -10.0f * u) * std::sin(phase) * 0.5f + 1.0f;
        }
        case Ease::InBounce:
            return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            // Each half plays a full bounce at half height: t = 0.25 uses OutBounce(0.5) =
            // 0.765625 and gives about 0.117.
            if (t < 0.5f) return (1.0f - OutBounce(1.0f - t * 2.0f)) * 0.5f;
            return OutBounce(t * 2.0f - 1.0f) * 0.5f + 0.5f;
    }
    // Reached only by a value outside the enum, which is treated as linear.
    return t;
}

const char* Easing::Name(Ease ease) {
    // Indexed by the enum value, so the order must match Ease exactly. count follows InOutBounce,
    // so an ease added before it needs its name here too, or the lookup shifts and can read past
    // the end.
    static const char* const names[] = {
        "Linear",     "InSine",    "OutSine",    "InOutSine",    "InQuad",   "OutQuad",
        "InOutQuad",  "InCubic",   "OutCubic",   "InOutCubic",   "InQuart",  "OutQuart",
        "InOutQuart", "InQuint",   "OutQuint",   "InOutQuint",   "InExpo",   "OutExpo",
        "InOutExpo",  "InCirc",    "OutCirc",    "InOutCirc",    "InBack",   "OutBack",
        "InOutBack",  "InElastic", "OutElastic", "InOutElastic", "InBounce", "OutBounce",
        "InOutBounce"};
    int i = static_cast<int>(ease);
    return i >= 0 && i < count ? names[i] : nullptr;
}

}  // namespace engine
