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

} // namespace

bool MotionRecipes::Start(platform::TweenManager& tw, platform::RectTransform& rect, platform::CanvasGroup* group,
                          MotionStyle style, platform::Vec2 base) {
    platform::Transform& t = rect.transform();
    const float x = base.x, y = base.y;
    auto yoyo = [](platform::Tween tween, Ease ease) {
        tween.SetEase(ease).SetLoops(platform::LOOP_ENDLESS, LoopType::Yoyo);
        return true;
    };
    auto fade = [&](float alpha, float duration, Ease ease) {
        if (group) yoyo(tw.Fade(*group, alpha, duration), ease);
        return true;
    };
    auto endless = [](platform::Sequence s, LoopType type) {
        s.SetLoops(platform::LOOP_ENDLESS, type);
        return true;
    };
    auto turn = [&](float z, float duration) {
        return yoyo(tw.LocalRotate(t, Vec3{0, 0, z}, duration), Ease::InOutSine);
    };
    using enum MotionStyle;
    switch (style) {
    case Bounce:
        return yoyo(tw.AnchorPosY(rect, y + 10, 0.3f), Ease::OutQuad);
    case Scale:
        return yoyo(tw.Scale(t, 1.2f, 0.5f), Ease::InOutSine);
    case Fade:
        return fade(0.5f, 1.0f, platform::DEFAULT_EASE);
    case Rotate:
        return turn(10, 0.5f);
    case Pulse:
        return yoyo(tw.Scale(t, 1.1f, 0.6f), Ease::InOutQuad);
    case Slide:
        return yoyo(tw.AnchorPosX(rect, x + 20, 0.5f), Ease::InOutQuad);
    case Jump:
        return yoyo(tw.AnchorPosY(rect, y + 20, 0.4f), Ease::OutBack);
    case Hover:
        return yoyo(tw.AnchorPosY(rect, y + 5, 1.0f), Ease::InOutSine);
    case Flip:
        return yoyo(tw.LocalRotate(t, Vec3{0, 180, 0}, 0.6f, platform::RotateMode::Beyond360), Ease::InOutBack);
    case Flash:
        return fade(0.2f, 0.3f, platform::DEFAULT_EASE);
    case ZoomInOut:
        return yoyo(tw.Scale(t, 1.2f, 0.5f), Ease::InOutElastic);
    case Swing:
        return turn(15, 0.5f);
    case ElasticStretch:
        return yoyo(tw.Scale(t, Vec3{0.9f, 0.9f, 1}, 0.6f), Ease::OutElastic);
    case ElasticStretch2: {
        platform::Sequence s = tw.NewSequence();
        s.Append(tw.Scale(t, Vec3{0.8f, 1.2f, 1}, 0.2f).SetEase(Ease::InQuad))
            .Append(tw.Scale(t, Vec3{1.2f, 0.9f, 1}, 0.4f).SetEase(Ease::OutElastic))
            .Append(tw.Scale(t, Vec3{1, 1, 1}, 0.3f).SetEase(Ease::OutBounce));
        return endless(s, LoopType::Restart);
    }
    case SideToSideThin: {
        platform::Sequence s = tw.NewSequence();
        s.Append(tw.AnchorPosX(rect, x + 200, 1.0f).SetEase(Ease::InOutSine))
            .Join(tw.ScaleX(t, 0.5f, 1.0f))
            .Append(tw.AnchorPosX(rect, x - 200, 1.0f).SetEase(Ease::InOutSine))
            .Join(tw.ScaleX(t, 1, 1.0f));
        return endless(s, LoopType::Yoyo);
    }
    case CloudMoveEffect: {
        platform::Sequence s = tw.NewSequence();
        s.Append(tw.AnchorPosX(rect, x + 300, 5).SetEase(Ease::Linear))
            .Append(tw.AnchorPosX(rect, x, 5).SetEase(Ease::Linear));
        return endless(s, LoopType::Restart);
    }
    case PhoneRingTwo:
        return turn(15, 0.1f);
    case Heartbeat:
        return yoyo(tw.Scale(t, 1.1f, 0.3f), Ease::InOutQuad);
    case PopSettle: {
        platform::Sequence s = tw.NewSequence();
        s.Append(tw.Scale(t, 1.4f, 0.1f).SetEase(Ease::OutCubic))
            .Append(tw.Scale(t, 1, 0.3f).SetEase(Ease::OutElastic));
        return endless(s, LoopType::Restart);
    }
    case GlowFade:
        return fade(0.6f, 1.0f, Ease::InOutSine);
    case TiltSwing:
        return turn(10, 1.0f);
    case Breathing:
        return yoyo(tw.Scale(t, 1.05f, 2.0f), Ease::InOutSine);
    case DoubleTapRing: {
        platform::Sequence s = tw.NewSequence();
        s.Append(tw.LocalRotate(t, Vec3{0, 0, 20}, 0.1f).SetEase(Ease::InOutSine))
            .Append(tw.LocalRotate(t, Vec3{0, 0, -20}, 0.1f).SetEase(Ease::InOutSine))
            .Append(tw.LocalRotate(t, Vec3{0, 0, 0}, 0.1f).SetEase(Ease::InOutSine))
            .AppendInterval(0.5f);
        return endless(s, LoopType::Restart);
    }
    case TinyNudge:
        return turn(5, 0.2f);
    default:
        return false;
    }
}

std::optional<platform::ShakeSettings> MotionRecipes::RotationShakeOf(MotionStyle style) {
    using enum MotionStyle;
    switch (style) {
    case Wiggle:
        return platform::ShakeSettings{1.0f, platform::Vec3{0, 0, 15}, 10};
    case PhoneRing:
        return platform::ShakeSettings{0.5f, platform::Vec3{0, 0, 25}, 10};
    case BuzzVibrate:
        return platform::ShakeSettings{0.4f, platform::Vec3{0, 0, 10}, 15};
    default:
        return std::nullopt;
    }
}

} // namespace game
