#pragma once

#include "platform/core/reflection.h"

#include <array>
#include <string_view>

namespace platform {

// The standard easing curves. Each maps the linear progress t (0..1) of a tween to the eased
// progress: 0 at t = 0 and 1 at t = 1; Back and Elastic overshoot on the way.
enum class Ease {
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

} // namespace platform

template <> struct platform::EnumTraits<platform::Ease> {
    static constexpr std::string_view typeName = "Ease";
    static constexpr std::array<std::string_view, 31> names{
        "Linear",    "InSine",     "OutSine",    "InOutSine",    "InQuad",     "OutQuad",   "InOutQuad",  "InCubic",
        "OutCubic",  "InOutCubic", "InQuart",    "OutQuart",     "InOutQuart", "InQuint",   "OutQuint",   "InOutQuint",
        "InExpo",    "OutExpo",    "InOutExpo",  "InCirc",       "OutCirc",    "InOutCirc", "InBack",     "OutBack",
        "InOutBack", "InElastic",  "OutElastic", "InOutElastic", "InBounce",   "OutBounce", "InOutBounce"};
};
