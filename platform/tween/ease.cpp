/*
 * Computes the eased progress of every curve, both directly through Evaluate and as the table that
 * Sample in the header interpolates. Evaluate settles the two ends first, then picks one formula
 * built from plain powers, sqrt or the inlined Sin, Cos and Exp2. Most in-out curves reuse an
 * in-curve through InOut. The table constructor calls Evaluate too, so a changed formula reaches
 * both paths.
 */
#include "platform/tween/ease.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace platform {

namespace {

constexpr float PI = 3.14159265358979f;
constexpr float BACK = 1.70158f;
// InOut halves its in-curve, so the dip below zero has to be twice as deep to look the same: BACK
// dips to about -0.10, this value to about -0.20, which is halved to -0.10 again.
constexpr float BACK_IN_OUT = BACK * 1.525f;
constexpr float ELASTIC_PERIOD = 0.3f;

// Sine, cosine and powers of two for the curves, inlined: a menu steps thousands of tweens a
// frame and the library calls cost more than the rest of a step. Absolute error below 1e-6
// over the ranges the curves use.
inline float Sin(float x) {
    constexpr float TWO_PI = 2 * PI, HALF_PI = PI / 2;
    // Half a turn added away from zero makes the truncating cast round to the nearest turn: x = 5
    // gives 0.796 + 0.5, so one turn comes off and -1.283 remains.
    const float turns = x * (1 / TWO_PI) + (x >= 0 ? 0.5f : -0.5f);
    x -= TWO_PI * static_cast<float>(static_cast<int>(turns)); // now in -pi..pi
    // Mirroring at a quarter turn keeps the sine and leaves x in -pi/2..pi/2, where this short
    // series is accurate.
    if (x > HALF_PI) x = PI - x;
    if (x < -HALF_PI) x = -PI - x;
    const float x2 = x * x;
    return x * (1 + x2 * (-1.0f / 6 +
                          x2 * (1.0f / 120 + x2 * (-1.0f / 5040 + x2 * (1.0f / 362880 + x2 * (-1.0f / 39916800))))));
}
inline float Cos(float x) {
    return Sin(x + PI / 2);
}
// 2^x for x in -126..127.
inline float Exp2(float x) {
    int i = static_cast<int>(x);
    if (static_cast<float>(i) > x) --i; // floor
    const float whole = static_cast<float>(i);
    const float f = (x - whole) * 0.69314718f; // 2^frac = e^(frac ln 2)
    const float p =
        1 + f * (1 + f * (0.5f +
                          f * (1.0f / 6 + f * (1.0f / 24 + f * (1.0f / 120 + f * (1.0f / 720 + f * (1.0f / 5040)))))));
    // Writes i into a float's exponent bits, which gives exactly 2^i. For x = -2.5, i is -3 and
    // the result is 1.4142 * 0.125 = 0.1768.
    const auto bits = static_cast<std::uint32_t>(i + 127) << 23;
    float scale;
    std::memcpy(&scale, &bits, sizeof scale);
    return p * scale;
}

// Four arcs of one parabola. As n equals d * d, each arc meets the next at height 1: at t = 2 / d
// the second is 0.5 / d from its centre, giving 0.25 + 0.75.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float InElastic(float t) {
    if (t <= 0 || t >= 1) return t <= 0 ? 0.0f : 1.0f;
    // The quarter-period shift puts the sine at -1 when u is 0, so the negated product arrives at
    // 1.
    constexpr float s = ELASTIC_PERIOD / 4;
    float u = t - 1;
    return -Exp2(10 * u) * Sin((u - s) * (2 * PI) / ELASTIC_PERIOD);
}

float OutElastic(float t) {
    if (t <= 0 || t >= 1) return t <= 0 ? 0.0f : 1.0f;
    constexpr float s = ELASTIC_PERIOD / 4;
    return Exp2(-10 * t) * Sin((t - s) * (2 * PI) / ELASTIC_PERIOD) + 1;
}

// The in-out form of an in-curve: the in-curve over the first half, its mirror over the second.
template <class F> float InOut(F in, float t) {
    return t < 0.5f ? in(2 * t) * 0.5f : 1 - in(2 - 2 * t) * 0.5f;
}

} // namespace

// Past the two end checks t lies strictly between 0 and 1, which keeps the sqrt arguments
// non-negative and hides the 2^-10 by which the Expo formulas miss an end.
float Evaluate(Ease ease, float t) {
    if (!(t > 0)) return 0; // also NaN
    if (t >= 1) return 1;
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InSine:
        return 1 - Cos(t * PI * 0.5f);
    case Ease::OutSine:
        return Sin(t * PI * 0.5f);
    case Ease::InOutSine:
        return -0.5f * (Cos(PI * t) - 1);
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return t * (2 - t);
    case Ease::InOutQuad:
        return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
    case Ease::InCubic:
        return t * t * t;
    case Ease::OutCubic: {
        float u = t - 1;
        return u * u * u + 1;
    }
    case Ease::InOutCubic:
        return InOut([](float x) { return x * x * x; }, t);
    case Ease::InQuart:
        return t * t * t * t;
    case Ease::OutQuart: {
        float u = t - 1;
        return 1 - u * u * u * u;
    }
    case Ease::InOutQuart:
        return InOut([](float x) { return x * x * x * x; }, t);
    case Ease::InQuint:
        return t * t * t * t * t;
    case Ease::OutQuint: {
        float u = t - 1;
        return u * u * u * u * u + 1;
    }
    case Ease::InOutQuint:
        return InOut([](float x) { return x * x * x * x * x; }, t);
    case Ease::InExpo:
        return Exp2(10 * (t - 1));
    case Ease::OutExpo:
        return 1 - Exp2(-10 * t);
    case Ease::InOutExpo:
        return InOut([](float x) { return x <= 0 ? 0.0f : Exp2(10 * (x - 1)); }, t);
    case Ease::InCirc:
        return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc: {
        float u = t - 1;
        return std::sqrt(1 - u * u);
    }
    case Ease::InOutCirc:
        return InOut([](float x) { return 1 - std::sqrt(1 - x * x); }, t);
    case Ease::InBack:
        return t * t * ((BACK + 1) * t - BACK);
    case Ease::OutBack: {
        float u = t - 1;
        return u * u * ((BACK + 1) * u + BACK) + 1;
    }
    case Ease::InOutBack:
        return InOut([](float x) { return x * x * ((BACK_IN_OUT + 1) * x - BACK_IN_OUT); }, t);
    case Ease::InElastic:
        return InElastic(t);
    case Ease::OutElastic:
        return OutElastic(t);
    case Ease::InOutElastic:
        return InOut(InElastic, t);
    case Ease::InBounce:
        return 1 - OutBounce(1 - t);
    case Ease::OutBounce:
        return OutBounce(t);
    case Ease::InOutBounce:
        return InOut([](float x) { return 1 - OutBounce(1 - x); }, t);
    }
    return t;
}

namespace detail {

// Rows are indexed by the enum's numeric value, so a new curve needs an enumerator, a name in the
// same position, a larger EASE_COUNT and a case in Evaluate.
static_assert(EASE_COUNT == EnumTraits<Ease>::names.size());

EaseTable::EaseTable() {
    for (std::size_t e = 0; e < EASE_COUNT; ++e) {
        // The bound is inclusive because Sample reads the right-hand neighbour too: from slot 4095
        // it needs slot 4096, which is t = 1.
        for (int i = 0; i <= EASE_SAMPLES; ++i)
            values[e][i] = Evaluate(static_cast<Ease>(e), static_cast<float>(i) / EASE_SAMPLES);
        values[e][EASE_SAMPLES + 1] = 1;
    }
}

// Built once when the program starts; constant afterwards.
const EaseTable EASE_TABLE;

} // namespace detail

} // namespace platform
