// Eases: every one at its ends and next to them, and hand-computed values in between.
#include "engine/tween/ease.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::Ease;
using engine::Easing;

TEST(EaseTest, EveryEaseStartsAtZeroEndsAtOneAndIsContinuousThere) {
    for (int i = 0; i < Easing::count; ++i) {
        auto ease = static_cast<Ease>(i);
        SCOPED_TRACE(Easing::Name(ease));
        EXPECT_EQ(Easing::Evaluate(ease, 0.0f), 0.0f);
        EXPECT_EQ(Easing::Evaluate(ease, 1.0f), 1.0f);
        // No jump at the guarded ends: a formula that does not reach 0 or 1 by itself shows here.
        EXPECT_NEAR(Easing::Evaluate(ease, 1e-6f), 0.0f, 0.01f);
        EXPECT_NEAR(Easing::Evaluate(ease, 1.0f - 1e-6f), 1.0f, 0.01f);
    }
}

struct Known {
    Ease ease;
    float t;
    float value;
};

TEST(EaseTest, KnownValuesWithDefaultParameters) {
    const Known cases[] = {
        {Ease::Linear, 0.5f, 0.5f},
        {Ease::InSine, 0.5f, 1.0f - std::sqrt(0.5f)},
        {Ease::OutSine, 0.5f, std::sqrt(0.5f)},
        {Ease::InOutSine, 0.25f, 0.5f * (1.0f - std::sqrt(0.5f))},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuart, 0.5f, 0.9375f},
        {Ease::InOutQuart, 0.25f, 0.03125f},
        {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::OutQuint, 0.5f, 0.96875f},
        {Ease::InOutQuint, 0.25f, 0.015625f},
        {Ease::InExpo, 0.5f, 0.03125f},  // 2^-5
        {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::InOutExpo, 0.25f, 0.015625f},
        {Ease::InCirc, 0.5f, 1.0f - std::sqrt(0.75f)},
        {Ease::OutCirc, 0.5f, std::sqrt(0.75f)},
        {Ease::InOutCirc, 0.25f, 0.5f * (1.0f - std::sqrt(0.75f))},
        // s = 1.70158: 0.25 (2.70158 * 0.5 - 1.70158)
        {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBack, 0.5f, 1.0876975f},
        // s' = 1.525 s = 2.5949095: 0.125 (3.5949095 * 0.5 - 2.5949095)
        {Ease::InOutBack, 0.25f, -0.0996818f},
        // 7.5625 (0.5 - 1.5 / 2.75)^2 + 0.75
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::InOutBounce, 0.25f, 0.1171875f},
        // a = 1.70158, p = 0.3, shift = p / 2pi asin(1 / a): 1 + a 2^-5 sin((0.5 - shift) 2pi / p)
        {Ease::OutElastic, 0.5f, 0.9783663f},
        {Ease::InElastic, 0.5f, -0.0528837f},
    };
    for (const Known& k : cases) {
        SCOPED_TRACE(Easing::Name(k.ease));
        SCOPED_TRACE(k.t);
        EXPECT_NEAR(Easing::Evaluate(k.ease, k.t), k.value, 2e-6f);
    }
}

struct Elastic {
    Ease ease;
    float time, duration, amplitude, period, value;
};

TEST(EaseTest, ElasticAmplitudeAndPeriodInSeconds) {
    const Elastic cases[] = {
        // amplitude 1, period 1: shift = 1/4; 1 + 2^-5 sin(0.25 * 2pi)
        {Ease::OutElastic, 0.5f, 1.0f, 1.0f, 1.0f, 1.03125f},
        // -(2^-5 sin((-0.5 - 0.25) 2pi))
        {Ease::InElastic, 0.5f, 1.0f, 1.0f, 1.0f, -0.03125f},
        {Ease::InOutElastic, 0.25f, 1.0f, 1.0f, 1.0f, -0.015625f},
        // an amplitude below 1 counts as 1
        {Ease::OutElastic, 0.5f, 1.0f, 0.5f, 1.0f, 1.03125f},
        // the period is in seconds: over 2 s, half way is 1 s into a 1 s period
        {Ease::OutElastic, 1.0f, 2.0f, 1.0f, 1.0f, 0.96875f},
    };
    for (const Elastic& e : cases) {
        SCOPED_TRACE(Easing::Name(e.ease));
        EXPECT_NEAR(Easing::Evaluate(e.ease, e.time, e.duration, e.amplitude, e.period), e.value,
                    2e-6f);
    }
    // Period 0 means 0.3 of the duration, whatever the duration.
    EXPECT_NEAR(Easing::Evaluate(Ease::OutElastic, 1.0f, 2.0f, 1.70158f, 0.0f),
                Easing::Evaluate(Ease::OutElastic, 1.0f, 2.0f, 1.70158f, 0.6f), 1e-6f);
    EXPECT_NEAR(Easing::Evaluate(Ease::OutElastic, 1.0f, 2.0f), 0.9783663f, 2e-6f);
}

TEST(EaseTest, BackOvershootIsAParameter) {
    // s = 0: plain cubic
    EXPECT_NEAR(Easing::Evaluate(Ease::InBack, 0.5f, 1.0f, 0.0f), 0.125f, 1e-6f);
    EXPECT_NEAR(Easing::Evaluate(Ease::OutBack, 0.5f, 1.0f, 3.0f), 1.0f + 0.25f * 1.0f, 1e-6f);
}

}  // namespace
