/*
 * Checks the easing curves as plain functions of time, without a world or a manager. The tests go
 * from general to particular: end values for each listed curve, hand-computed points, the extremes
 * that Range finds, and the shape of the last bounce. The final test compares Sample with
 * Evaluate, so the checks on Evaluate carry over to Sample within the error bound given there.
 */
#include "platform/tween/ease.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
    // The index doubles as the enum value, so this relies on the enumerators counting up from 0 in
    // the order of the names table.
    for (std::size_t i = 0; i < EnumTraits<Ease>::names.size(); ++i) {
        const Ease e = static_cast<Ease>(i);
        EXPECT_FLOAT_EQ(Evaluate(e, 0), 0) << EnumTraits<Ease>::names[i];
        EXPECT_FLOAT_EQ(Evaluate(e, 1), 1) << EnumTraits<Ease>::names[i];
        // Time outside 0..1 must clamp: -0.5 gives the start value and 1.5 the end value, even for
        // curves that overshoot in between.
        EXPECT_FLOAT_EQ(Evaluate(e, -0.5f), 0) << EnumTraits<Ease>::names[i];
        EXPECT_FLOAT_EQ(Evaluate(e, 1.5f), 1) << EnumTraits<Ease>::names[i];
        EXPECT_TRUE(std::isfinite(Evaluate(e, 0.37f))) << EnumTraits<Ease>::names[i];
    }
}

TEST(Ease, KnownMidpoints) {
    struct Case {
        Ease ease;
        float t, expected;
    };
    // The expected values follow from the formulas. InOutQuad at 0.25 is 2 * 0.25^2 = 0.125,
    // InExpo at 0.5 is 2^-5 = 1/32, and InCirc at 0.6 is 1 - sqrt(1 - 0.36) = 0.2. OutBounce first
    // touches 1 at t = 1/2.75.
    const Case cases[] = {
        {Ease::Linear, 0.5f, 0.5f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.5f, 0.5f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::InSine, 0.5f, 1 - std::sqrt(0.5f)},
        {Ease::OutSine, 0.5f, std::sqrt(0.5f)},
        {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::InExpo, 0.5f, 1.0f / 32},
        {Ease::OutExpo, 0.5f, 1 - 1.0f / 32},
        {Ease::InCirc, 0.6f, 0.2f},
        {Ease::OutCirc, 0.4f, 0.8f},
        {Ease::InOutElastic, 0.5f, 0.5f},
        {Ease::InOutBack, 0.5f, 0.5f},
        {Ease::OutBounce, 1 / 2.75f, 1.0f},
        {Ease::InOutBounce, 0.5f, 0.5f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f) << EnumTraits<Ease>::names[static_cast<int>(c.ease)];
}

// Largest and smallest value over a fine sampling of 0..1.
std::pair<float, float> Range(Ease e) {
    // Starting from 0 and 1 means the result can only widen: a curve that stays inside gives
    // exactly {0, 1}, and anything else shows an overshoot.
    float lo = 0, hi = 1;
    for (int i = 0; i <= 1000; ++i) {
        float v = Evaluate(e, static_cast<float>(i) / 1000);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    return {lo, hi};
}

TEST(Ease, BackAndElasticOvershootWhileTheOthersStayInRange) {
    EXPECT_NEAR(Range(Ease::OutBack).second, 1.1f, 0.01f); // the usual 10 % overshoot
    EXPECT_NEAR(Range(Ease::InBack).first, -0.1f, 0.01f);
    EXPECT_GT(Range(Ease::OutElastic).second, 1.3f);
    EXPECT_LT(Range(Ease::InElastic).first, -0.3f);
    for (Ease e : {Ease::InOutSine, Ease::OutQuad, Ease::InOutCubic, Ease::OutExpo, Ease::OutBounce}) {
        EXPECT_FLOAT_EQ(Range(e).first, 0);
        EXPECT_FLOAT_EQ(Range(e).second, 1);
    }
}

TEST(Ease, BounceLastBounceRisesFromItsLowPointToOne) {
    // The last hop is 7.5625 * (t - low)^2 + 0.984375. At start, t - low is -0.125/2.75, so the
    // square term adds 0.015625 and the sum is 1.
    const float start = 2.5f / 2.75f, low = 2.625f / 2.75f;
    EXPECT_NEAR(Evaluate(Ease::OutBounce, start), 1.0f, 1e-5f); // lands, then one small hop
    EXPECT_NEAR(Evaluate(Ease::OutBounce, low), 0.984375f, 1e-5f);
    float previous = Evaluate(Ease::OutBounce, low);
    for (float t = low + 0.005f; t < 1; t += 0.005f) {
        float v = Evaluate(Ease::OutBounce, t);
        EXPECT_GE(v, previous);
        previous = v;
    }
    // InBounce is OutBounce mirrored in time and value, so its matching point is 1 - 0.984375 =
    // 0.015625.
    EXPECT_NEAR(Evaluate(Ease::InBounce, 1 - low), 1 - 0.984375f, 1e-5f);
}

} // namespace
} // namespace platform

namespace platform {
namespace {

TEST(Ease, TheSampledCurvesFollowTheExactOnes) {
    for (std::size_t i = 0; i < EnumTraits<Ease>::names.size(); ++i) {
        const Ease e = static_cast<Ease>(i);
        const std::string_view name = EnumTraits<Ease>::names[i];
        // Matching on part of the name takes in the In, Out and InOut forms together. These
        // families bend sharply or change fast, so they get the wider error bound.
        const bool cornered = name.find("Bounce") != std::string_view::npos ||
                              name.find("Expo") != std::string_view::npos ||
                              name.find("Elastic") != std::string_view::npos;
        float worst = 0;
        // 10007 is prime, so between the two ends no probe falls on a point of an evenly spaced
        // grid with fewer steps.
        for (int k = 0; k <= 10007; ++k) {
            const float t = static_cast<float>(k) / 10007;
            worst = std::max(worst, std::abs(Sample(e, t) - Evaluate(e, t)));
        }
        EXPECT_LT(worst, cornered ? 6e-4f : 2e-5f) << name;
        // The ends are compared exactly, not within a tolerance, so that a finished tween can land
        // on its end value.
        EXPECT_EQ(Sample(e, 0), 0) << name;
        EXPECT_EQ(Sample(e, 1), 1) << name;
    }
}

} // namespace
} // namespace platform
