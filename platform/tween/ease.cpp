#include "platform/tween/ease.h"

#include <cmath>

namespace platform {

namespace {

constexpr float PI = 3.14159265358979f;
constexpr float BACK = 1.70158f;
constexpr float BACK_IN_OUT = BACK * 1.525f;
constexpr float ELASTIC_PERIOD = 0.3f;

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
    constexpr float s = ELASTIC_PERIOD / 4;
    float u = t - 1;
    return -std::exp2(10 * u) * std::sin((u - s) * (2 * PI) / ELASTIC_PERIOD);
}

float OutElastic(float t) {
    if (t <= 0 || t >= 1) return t <= 0 ? 0.0f : 1.0f;
    constexpr float s = ELASTIC_PERIOD / 4;
    return std::exp2(-10 * t) * std::sin((t - s) * (2 * PI) / ELASTIC_PERIOD) + 1;
}

// The in-out form of an in-curve: the in-curve over the first half, its mirror over the second.
template <class F> float InOut(F in, float t) {
    return t < 0.5f ? in(2 * t) * 0.5f : 1 - in(2 - 2 * t) * 0.5f;
}

} // namespace

float Evaluate(Ease ease, float t) {
    if (!(t > 0)) return 0; // also NaN
    if (t >= 1) return 1;
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InSine:
        return 1 - std::cos(t * PI * 0.5f);
    case Ease::OutSine:
        return std::sin(t * PI * 0.5f);
    case Ease::InOutSine:
        return -0.5f * (std::cos(PI * t) - 1);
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
        return std::exp2(10 * (t - 1));
    case Ease::OutExpo:
        return 1 - std::exp2(-10 * t);
    case Ease::InOutExpo:
        return InOut([](float x) { return x <= 0 ? 0.0f : std::exp2(10 * (x - 1)); }, t);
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

} // namespace platform
