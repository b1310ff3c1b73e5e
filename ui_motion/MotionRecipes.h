#pragma once

#include "platform/core/math.h"
#include "platform/tween/shake.h"

#include <array>
#include <optional>
#include <string_view>

namespace platform {
class CanvasGroup;
class RectTransform;
class TweenManager;
} // namespace platform

namespace game {

// The endless attention loops that the panel animator's idle styles and the button animator's
// effects share (the values 0 to 28 of both enumerations name the same loops). Start plays the
// loop of one style on a rectangle: anchored moves relative to base (canvas pixels), rotations
// and scales on the rectangle's transform, fades on group (skipped without one). How the shakes
// are played and the set-up resets differ between the two animators and stay with them.
class MotionRecipes {
public:
    // The names of the shared styles 0 to 28, as scene files write them.
    static constexpr std::array<std::string_view, 29> SHARED_NAMES{"None",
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
                                                                   "TinyNudge"};

    // False when style is not one of the shared loops (None, the shakes, or beyond 28).
    static bool Start(platform::TweenManager& tweens, platform::RectTransform& rect, platform::CanvasGroup* group,
                      int style, platform::Vec2 base);

    // The rotation shake (about the view axis) of the styles that are one (Wiggle, PhoneRing,
    // BuzzVibrate), or nothing. Each animator plays it its own way.
    static std::optional<platform::ShakeSettings> RotationShakeOf(int style);
};

} // namespace game
