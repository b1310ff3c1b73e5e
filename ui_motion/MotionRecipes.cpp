/*
 * Turns a style number into endless tweens on a rectangle, or into the settings of a rotation
 * shake. Start builds and launches the tweens itself, while RotationShakeOf just returns data for
 * the caller to play. The two switches cover separate styles, so a caller that gets false from the
 * first can ask the second. Style 2 is in neither, which leaves it, like 0, to the caller.
 */
#include "ui_motion/MotionRecipes.h"

#include "platform/core/transform.h"
#include "platform/tween/tween_manager.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"

namespace game {

namespace {

using platform::Ease;
using platform::LoopType;
using platform::Vec3;

// The style numbers both enumerations share.
enum Style {
    // These values must match the positions in SHARED_NAMES: PHONE_RING is 19, and entry 19 there
    // is "PhoneRing".
    BOUNCE = 1,
    SCALE = 3,
    FADE = 4,
    ROTATE = 5,
    PULSE = 6,
    SLIDE = 7,
    WIGGLE = 8,
    JUMP = 9,
    HOVER = 10,
    FLIP = 11,
    FLASH = 12,
    ZOOM_IN_OUT = 13,
    SWING = 14,
    ELASTIC_STRETCH = 15,
    ELASTIC_STRETCH_2 = 16,
    SIDE_TO_SIDE_THIN = 17,
    CLOUD_MOVE = 18,
    PHONE_RING = 19,
    PHONE_RING_TWO = 20,
    HEARTBEAT = 21,
    POP_SETTLE = 22,
    GLOW_FADE = 23,
    TILT_SWING = 24,
    BREATHING = 25,
    DOUBLE_TAP_RING = 26,
    BUZZ_VIBRATE = 27,
    TINY_NUDGE = 28,
};

} // namespace

// Moves aim at base plus an offset, not at the current position, so starting again with the same
// base doesn't let the targets drift. Rotations and scales aim at fixed values and take no account
// of the transform's own resting pose.
bool MotionRecipes::Start(platform::TweenManager& tw, platform::RectTransform& rect, platform::CanvasGroup* group,
                          int style, platform::Vec2 base) {
    platform::Transform& t = rect.transform();
    const float x = base.x, y = base.y;
    // A yoyo loop swings between the value the tween starts from and its target, so the starting
    // pose decides one end of the motion.
    auto yoyo = [](platform::Tween tween, Ease ease) {
        tween.SetEase(ease).SetLoops(platform::LOOP_ENDLESS, LoopType::Yoyo);
        return true;
    };
    // Returns true even without a group: the style is known, there is just nothing to fade.
    auto fade = [&](float alpha, float duration, Ease ease) {
        if (group) yoyo(tw.Fade(*group, alpha, duration), ease);
        return true;
    };
    auto endless = [](platform::Sequence s, LoopType type) {
        s.SetLoops(platform::LOOP_ENDLESS, type);
        return true;
    };
    // Turns to z degrees and back to the starting angle, so a start at 0 swings to one side only.
    auto turn = [&](float z, float duration) {
        return yoyo(tw.LocalRotate(t, Vec3{0, 0, z}, duration), Ease::InOutSine);
    };
    switch (style) {
    case BOUNCE:
        return yoyo(tw.AnchorPosY(rect, y + 10, 0.3f), Ease::OutQuad);
    case SCALE:
        return yoyo(tw.Scale(t, 1.2f, 0.5f), Ease::InOutSine);
    case FADE:
        return fade(0.5f, 1.0f, platform::DEFAULT_EASE);
    case ROTATE:
        return turn(10, 0.5f);
    case PULSE:
        return yoyo(tw.Scale(t, 1.1f, 0.6f), Ease::InOutQuad);
    case SLIDE:
        return yoyo(tw.AnchorPosX(rect, x + 20, 0.5f), Ease::InOutQuad);
    case JUMP:
        return yoyo(tw.AnchorPosY(rect, y + 20, 0.4f), Ease::OutBack);
    case HOVER:
        return yoyo(tw.AnchorPosY(rect, y + 5, 1.0f), Ease::InOutSine);
    case FLIP:
        return yoyo(tw.LocalRotate(t, Vec3{0, 180, 0}, 0.6f, platform::RotateMode::Beyond360), Ease::InOutBack);
    case FLASH:
        return fade(0.2f, 0.3f, platform::DEFAULT_EASE);
    case ZOOM_IN_OUT:
        return yoyo(tw.Scale(t, 1.2f, 0.5f), Ease::InOutElastic);
    case SWING:
        return turn(15, 0.5f);
    case ELASTIC_STRETCH:
        return yoyo(tw.Scale(t, Vec3{0.9f, 0.9f, 1}, 0.6f), Ease::OutElastic);
    // One round takes 0.2 + 0.4 + 0.3 = 0.9 seconds and ends at scale 1, so from a start at scale
    // 1 the restart shows no jump.
    case ELASTIC_STRETCH_2: {
        platform::Sequence s = tw.NewSequence();
        s.Append(tw.Scale(t, Vec3{0.8f, 1.2f, 1}, 0.2f).SetEase(Ease::InQuad))
            .Append(tw.Scale(t, Vec3{1.2f, 0.9f, 1}, 0.4f).SetEase(Ease::OutElastic))
            .Append(tw.Scale(t, Vec3{1, 1, 1}, 0.3f).SetEase(Ease::OutBounce));
        return endless(s, LoopType::Restart);
    }
    // Join runs each width change alongside the move before it. With x = 100 the rectangle goes to
    // 300 while thinning to half width, then to -100 while widening to 1; Yoyo then plays both
    // legs backwards.
    case SIDE_TO_SIDE_THIN: {
        platform::Sequence s = tw.NewSequence();
        s.Append(tw.AnchorPosX(rect, x + 200, 1.0f).SetEase(Ease::InOutSine))
            .Join(tw.ScaleX(t, 0.5f, 1.0f))
            .Append(tw.AnchorPosX(rect, x - 200, 1.0f).SetEase(Ease::InOutSine))
            .Join(tw.ScaleX(t, 1, 1.0f));
        return endless(s, LoopType::Yoyo);
    }
    // The second leg returns to x, so Restart is seamless only when the rectangle begins at base.
    case CLOUD_MOVE: {
        platform::Sequence s = tw.NewSequence();
        s.Append(tw.AnchorPosX(rect, x + 300, 5).SetEase(Ease::Linear))
            .Append(tw.AnchorPosX(rect, x, 5).SetEase(Ease::Linear));
        return endless(s, LoopType::Restart);
    }
    case PHONE_RING_TWO:
        return turn(15, 0.1f);
    case HEARTBEAT:
        return yoyo(tw.Scale(t, 1.1f, 0.3f), Ease::InOutQuad);
    case POP_SETTLE: {
        platform::Sequence s = tw.NewSequence();
        s.Append(tw.Scale(t, 1.4f, 0.1f).SetEase(Ease::OutCubic))
            .Append(tw.Scale(t, 1, 0.3f).SetEase(Ease::OutElastic));
        return endless(s, LoopType::Restart);
    }
    case GLOW_FADE:
        return fade(0.6f, 1.0f, Ease::InOutSine);
    case TILT_SWING:
        return turn(10, 1.0f);
    case BREATHING:
        return yoyo(tw.Scale(t, 1.05f, 2.0f), Ease::InOutSine);
    // Three turns of 0.1 seconds and a rest of 0.5 make a round of 0.8 seconds, ending upright for
    // the restart.
    case DOUBLE_TAP_RING: {
        platform::Sequence s = tw.NewSequence();
        s.Append(tw.LocalRotate(t, Vec3{0, 0, 20}, 0.1f).SetEase(Ease::InOutSine))
            .Append(tw.LocalRotate(t, Vec3{0, 0, -20}, 0.1f).SetEase(Ease::InOutSine))
            .Append(tw.LocalRotate(t, Vec3{0, 0, 0}, 0.1f).SetEase(Ease::InOutSine))
            .AppendInterval(0.5f);
        return endless(s, LoopType::Restart);
    }
    case TINY_NUDGE:
        return turn(5, 0.2f);
    // Shake styles land here too, so false doesn't mean that the number is unknown.
    default:
        return false;
    }
}

// Styles handled here must stay out of Start's switch, or a caller that tries both would run two
// motions on the same rotation.
std::optional<platform::ShakeSettings> MotionRecipes::RotationShakeOf(int style) {
    switch (style) {
    case WIGGLE:
        return platform::ShakeSettings{1.0f, platform::Vec3{0, 0, 15}, 10};
    case PHONE_RING:
        return platform::ShakeSettings{0.5f, platform::Vec3{0, 0, 25}, 10};
    case BUZZ_VIBRATE:
        return platform::ShakeSettings{0.4f, platform::Vec3{0, 0, 10}, 15};
    default:
        return std::nullopt;
    }
}

} // namespace game
