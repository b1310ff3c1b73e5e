#pragma once

#include "platform/core/reflection.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace game {

// The named motions of the UI animators, as scene files write them (by name or number). None to
// TinyNudge (0 to 28) are the endless loops that the panel animator's idle styles and the button
// animator's effects share (MotionRecipes plays them); the last four are the button animator's
// own, which a panel animator does not take.
enum class MotionStyle {
    None,
    Bounce,
    Shake,
    Scale,
    Fade,
    Rotate,
    Pulse,
    Slide,
    Wiggle,
    Jump,
    Hover,
    Flip,
    Flash,
    ZoomInOut,
    Swing,
    ElasticStretch,
    ElasticStretch2,
    SideToSideThin,
    CloudMoveEffect,
    PhoneRing,
    PhoneRingTwo,
    Heartbeat,
    PopSettle,
    GlowFade,
    TiltSwing,
    Breathing,
    DoubleTapRing,
    BuzzVibrate,
    TinyNudge,
    AnimateToZeroAndPlay,
    FadeInWithRaycast,
    FlagWave,
    FillLoop,
};

// The last of the loops both animators share; the panel animator's styles end here.
inline constexpr MotionStyle LAST_SHARED_MOTION_STYLE = MotionStyle::TinyNudge;

} // namespace game

template <> struct platform::EnumTraits<game::MotionStyle> {
    static constexpr std::string_view typeName = "MotionStyle";
    static constexpr std::array<std::string_view, 33> names{"None",
                                                            "Bounce",
                                                            "Shake",
                                                            "Scale",
                                                            "Fade",
                                                            "Rotate",
                                                            "Pulse",
                                                            "Slide",
                                                            "Wiggle",
                                                            "Jump",
                                                            "Hover",
                                                            "Flip",
                                                            "Flash",
                                                            "ZoomInOut",
                                                            "Swing",
                                                            "ElasticStretch",
                                                            "ElasticStretch2",
                                                            "SideToSideThin",
                                                            "CloudMoveEffect",
                                                            "PhoneRing",
                                                            "PhoneRingTwo",
                                                            "Heartbeat",
                                                            "PopSettle",
                                                            "GlowFade",
                                                            "TiltSwing",
                                                            "Breathing",
                                                            "DoubleTapRing",
                                                            "BuzzVibrate",
                                                            "TinyNudge",
                                                            "AnimateToZeroAndPlay",
                                                            "FadeInWithRaycast",
                                                            "FlagWave",
                                                            "FillLoop"};
};
