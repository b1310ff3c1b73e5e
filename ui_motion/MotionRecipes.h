#pragma once

#include "platform/core/math.h"
#include "platform/tween/shake.h"
#include "ui_motion/MotionStyle.h"

#include <optional>

namespace platform {
class CanvasGroup;
class RectTransform;
class TweenManager;
} // namespace platform

namespace game {

// The endless attention loops that the panel animator's idle styles and the button animator's
// effects share (the motion styles None to TinyNudge). Start plays the
// loop of one style on a rectangle: anchored moves relative to base (canvas pixels), rotations
// and scales on the rectangle's transform, fades on group (skipped without one). How the shakes
// are played and the set-up resets differ between the two animators and stay with them.
class MotionRecipes {
public:
    // False when style is not one of the shared loops (None, the shakes, or the button's own).
    static bool Start(platform::TweenManager& tweens, platform::RectTransform& rect, platform::CanvasGroup* group,
                      MotionStyle style, platform::Vec2 base);

    // The rotation shake (about the view axis) of the styles that are one (Wiggle, PhoneRing,
    // BuzzVibrate), or nothing. Each animator plays it its own way.
    static std::optional<platform::ShakeSettings> RotationShakeOf(MotionStyle style);
};

} // namespace game
