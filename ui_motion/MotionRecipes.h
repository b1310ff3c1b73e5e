#pragma once

#include "platform/core/math.h"

namespace platform {
class CanvasGroup;
class RectTransform;
class TweenManager;
} // namespace platform

namespace game {

// The endless attention loops that the panel animator's idle styles and the button animator's
// effects share (the values 0 to 28 of both enumerations name the same loops). Start plays the
// loop of one style on a rectangle: anchored moves relative to base (canvas pixels), rotations
// and scales on the rectangle's transform, fades on group (skipped without one). The shakes
// and the set-up resets differ between the two animators and stay with them.
class MotionRecipes {
public:
    // False when style is not one of the shared loops (None, the shakes, or beyond 28).
    static bool Start(platform::TweenManager& tweens, platform::RectTransform& rect, platform::CanvasGroup* group,
                      int style, platform::Vec2 base);
};

} // namespace game
