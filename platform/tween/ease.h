#pragma once

#include "platform/core/reflection.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace platform {

// The standard easing curves. Each maps the linear progress t (0..1) of a tween to the eased
// progress: 0 at t = 0 and 1 at t = 1; Back and Elastic overshoot on the way.
enum class Ease : std::uint8_t {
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

// The ease of every tween that does not set one.
inline constexpr Ease DEFAULT_EASE = Ease::OutQuad;

// Eased progress of t (clamped to 0..1). Back overshoots by the usual 1.70158; Elastic swings
// with a period of 0.3 and amplitude 1; Bounce makes four bounces, the last ending at 1.
float Evaluate(Ease ease, float t);

namespace detail {
inline constexpr int EASE_SAMPLES = 4096;
inline constexpr std::size_t EASE_COUNT = 31;
// Every curve at EASE_SAMPLES + 1 evenly spaced points (and a 1 after them), built at start-up.
struct EaseTable {
    float values[EASE_COUNT][EASE_SAMPLES + 2];
    EaseTable();
};
extern const EaseTable EASE_TABLE;
} // namespace detail

// Whether Sample reads the table for this curve; the Circ curves, steep at their ends, are
// always computed.
inline bool Sampled(Ease ease) {
    return ease < Ease::InCirc || ease > Ease::InOutCirc;
}

// The same curve read from a table of 4096 steps, linearly between them: what running tweens
// use, as it costs the same for every curve. Within 2e-5 of Evaluate, and within 6e-4 where a
// curve has a corner (Bounce) or a small jump at an end (Expo, Elastic).
inline float Sample(Ease ease, float t) {
    if (!(t > 0)) return 0;
    if (t >= 1) return 1;
    if (!Sampled(ease)) return Evaluate(ease, t);
    const float f = t * detail::EASE_SAMPLES;
    const int i = static_cast<int>(f);
    const float* row = detail::EASE_TABLE.values[static_cast<std::size_t>(ease)];
    return row[i] + (row[i + 1] - row[i]) * (f - static_cast<float>(i));
}

} // namespace platform

template <> struct platform::EnumTraits<platform::Ease> {
    static constexpr std::string_view typeName = "Ease";
    static constexpr std::array<std::string_view, 31> names{
        "Linear",    "InSine",     "OutSine",    "InOutSine",    "InQuad",     "OutQuad",   "InOutQuad",  "InCubic",
        "OutCubic",  "InOutCubic", "InQuart",    "OutQuart",     "InOutQuart", "InQuint",   "OutQuint",   "InOutQuint",
        "InExpo",    "OutExpo",    "InOutExpo",  "InCirc",       "OutCirc",    "InOutCirc", "InBack",     "OutBack",
        "InOutBack", "InElastic",  "OutElastic", "InOutElastic", "InBounce",   "OutBounce", "InOutBounce"};
};
