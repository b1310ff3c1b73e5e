#include "ui_motion/ButtonAnimator.h"

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/tween/tween_manager.h"

#include <cmath>
#include <string>

namespace game {

namespace {

using platform::Ease;
using platform::LoopType;
using platform::Vec2;
using platform::Vec3;

constexpr int ENDLESS = platform::LOOP_ENDLESS;

platform::ShakeSettings ButtonShake(float duration, Vec3 strength, int vibrato) {
    platform::ShakeSettings s;
    s.duration = duration;
    s.strength = strength;
    s.vibrato = vibrato;
    s.randomness = 90;
    s.fadeOut = true;
    s.mode = platform::ShakeRandomness::Full;
    return s;
}

} // namespace

platform::TweenManager* ButtonAnimator::Tweens() const {
    return world().Get<platform::TweenManager>();
}

void ButtonAnimator::Start() {
    rectTransform = GetComponent<platform::RectTransform>();
    auto* group = GetComponent<platform::CanvasGroup>();
    canvasGroup = group ? group : &gameObject().AddComponent<platform::CanvasGroup>();
    const platform::Transform& t = transform();
    initialScale = t.localScale();
    initialRotation = t.localEulerAngles();
    if (rectTransform) initialAnchoredPosition = rectTransform->anchoredPosition;
}

void ButtonAnimator::OnEnable() {
    rectTransform = GetComponent<platform::RectTransform>();
    platform::Transform& t = transform();
    t.SetLocalScale(Vec3{1, 1, 1});
    t.SetLocalEulerAngles(initialRotation);
    if (rectTransform) rectTransform->anchoredPosition = initialAnchoredPosition;
    if (!isLoading) PlayAnimation(animationType);
}

void ButtonAnimator::OnDisable() {
    if (platform::TweenManager* tweens = Tweens(); tweens && rectTransform) tweens->Kill(rectTransform->gameObject());
}

void ButtonAnimator::Update() {
    if (isLoading && !loadingTween.IsActive()) PlayLoadingAnimation();
}

void ButtonAnimator::PlayLoadingAnimation() {
    platform::TweenManager* tweens = Tweens();
    platform::Slider* slider = loadingSlider.Get();
    if (!tweens || !slider) return;
    slider->SetValue(0);
    loadingTween = tweens->SliderValue(*slider, 1, LOADING_SECONDS)
                       .SetEase(Ease::Linear)
                       .SetLink(*this)
                       .OnUpdate([this] { ShowLoadingText(); })
                       .OnComplete([this] { isLoading = false; });
}

void ButtonAnimator::ShowLoadingText() {
    platform::Slider* slider = loadingSlider.Get();
    platform::Text* text = loadingText.Get();
    if (!slider || !text) return;
    // Rounded to the nearest whole percent, halves to the even neighbour.
    const long percent = std::lrint(slider->value() * 100.0f);
    text->SetText(std::to_string(percent) + "%  LOADING  ");
}

void ButtonAnimator::PlayAnimation(AnimationType effect) {
    platform::TweenManager* tweens = Tweens();
    platform::RectTransform* rect = rectTransform.Get();
    if (!tweens || !rect) return;
    platform::TweenManager& tw = *tweens;
    platform::Transform& t = rect->transform();
    const float x = rect->anchoredPosition.x, y = rect->anchoredPosition.y;
    auto yoyo = [&](platform::Tween tween, Ease ease) { tween.SetEase(ease).SetLoops(ENDLESS, LoopType::Yoyo); };
    auto fadeYoyo = [&](float alpha, float duration, Ease ease) {
        if (canvasGroup) yoyo(tw.Fade(*canvasGroup, alpha, duration), ease);
    };
    auto rotationShake = [&](float duration, float strength, int vibrato) {
        tw.ShakeRotation(t, ButtonShake(duration, Vec3{0, 0, strength}, vibrato)).SetLoops(ENDLESS, LoopType::Restart);
    };

    using A = AnimationType;
    switch (effect) {
    case A::None:
        break;
    case A::Bounce:
        yoyo(tw.AnchorPosY(*rect, y + 10, 0.3f), Ease::OutQuad);
        break;
    case A::Shake: {
        platform::Sequence s = tw.NewSequence();
        s.Append(tw.ShakeAnchorPos(*rect, ButtonShake(1, Vec3{5, 5, 5}, 10))).AppendInterval(0.2f);
        s.SetLoops(ENDLESS, LoopType::Restart);
        break;
    }
    case A::Scale:
        yoyo(tw.Scale(t, 1.2f, 0.5f), Ease::InOutSine);
        break;
    case A::Fade:
        fadeYoyo(0.5f, 1.0f, platform::DEFAULT_EASE);
        break;
    case A::Rotate:
        yoyo(tw.LocalRotate(t, Vec3{0, 0, 10}, 0.5f), Ease::InOutSine);
        break;
    case A::Pulse:
        yoyo(tw.Scale(t, 1.1f, 0.6f), Ease::InOutQuad);
        break;
    case A::Slide:
        yoyo(tw.AnchorPosX(*rect, x + 20, 0.5f), Ease::InOutQuad);
        break;
    case A::Wiggle:
        rotationShake(1.0f, 15, 10);
        break;
    case A::Jump:
        yoyo(tw.AnchorPosY(*rect, y + 20, 0.4f), Ease::OutBack);
        break;
    case A::Hover:
        yoyo(tw.AnchorPosY(*rect, y + 5, 1.0f), Ease::InOutSine);
        break;
    case A::Flip:
        yoyo(tw.LocalRotate(t, Vec3{0, 180, 0}, 0.6f, platform::RotateMode::Beyond360), Ease::InOutBack);
        break;
    case A::Flash:
        fadeYoyo(0.2f, 0.3f, platform::DEFAULT_EASE);
        break;
    case A::ZoomInOut:
        yoyo(tw.Scale(t, 1.2f, 0.5f), Ease::InOutElastic);
        break;
    case A::Swing:
        yoyo(tw.LocalRotate(t, Vec3{0, 0, 15}, 0.5f), Ease::InOutSine);
        break;
    case A::ElasticStretch:
        t.SetLocalScale(Vec3{1, 1, 1});
        yoyo(tw.Scale(t, Vec3{0.9f, 0.9f, 1}, 0.6f), Ease::OutElastic);
        break;
    case A::ElasticStretch2: {
        platform::Sequence s = tw.NewSequence();
        s.Append(tw.Scale(t, Vec3{0.8f, 1.2f, 1}, 0.2f).SetEase(Ease::InQuad))
            .Append(tw.Scale(t, Vec3{1.2f, 0.9f, 1}, 0.4f).SetEase(Ease::OutElastic))
            .Append(tw.Scale(t, Vec3{1, 1, 1}, 0.3f).SetEase(Ease::OutBounce));
        s.SetLoops(ENDLESS, LoopType::Restart);
        break;
    }
    case A::SideToSideThin: {
        platform::Sequence s = tw.NewSequence();
        s.Append(tw.AnchorPosX(*rect, x + 200, 1.0f).SetEase(Ease::InOutSine))
            .Join(tw.ScaleX(t, 0.5f, 1.0f))
            .Append(tw.AnchorPosX(*rect, x - 200, 1.0f).SetEase(Ease::InOutSine))
            .Join(tw.ScaleX(t, 1, 1.0f));
        s.SetLoops(ENDLESS, LoopType::Yoyo);
        break;
    }
    case A::CloudMoveEffect: {
        platform::Sequence s = tw.NewSequence();
        s.Append(tw.AnchorPosX(*rect, x + 300, 5).SetEase(Ease::Linear))
            .Append(tw.AnchorPosX(*rect, x, 5).SetEase(Ease::Linear));
        s.SetLoops(ENDLESS, LoopType::Restart);
        break;
    }
    case A::PhoneRing:
        rotationShake(0.5f, 25, 10);
        break;
    case A::PhoneRingTwo:
        yoyo(tw.LocalRotate(t, Vec3{0, 0, 15}, 0.1f), Ease::InOutSine);
        break;
    case A::Heartbeat:
        yoyo(tw.Scale(t, 1.1f, 0.3f), Ease::InOutQuad);
        break;
    case A::PopSettle: {
        t.SetLocalScale(Vec3{1, 1, 1});
        platform::Sequence s = tw.NewSequence();
        s.Append(tw.Scale(t, 1.4f, 0.1f).SetEase(Ease::OutCubic))
            .Append(tw.Scale(t, 1, 0.3f).SetEase(Ease::OutElastic));
        s.SetLoops(ENDLESS, LoopType::Restart);
        break;
    }
    case A::GlowFade:
        fadeYoyo(0.6f, 1.0f, Ease::InOutSine);
        break;
    case A::TiltSwing:
        yoyo(tw.LocalRotate(t, Vec3{0, 0, 10}, 1.0f), Ease::InOutSine);
        break;
    case A::Breathing:
        yoyo(tw.Scale(t, 1.05f, 2.0f), Ease::InOutSine);
        break;
    case A::DoubleTapRing: {
        platform::Sequence s = tw.NewSequence();
        s.Append(tw.LocalRotate(t, Vec3{0, 0, 20}, 0.1f).SetEase(Ease::InOutSine))
            .Append(tw.LocalRotate(t, Vec3{0, 0, -20}, 0.1f).SetEase(Ease::InOutSine))
            .Append(tw.LocalRotate(t, Vec3{0, 0, 0}, 0.1f).SetEase(Ease::InOutSine))
            .AppendInterval(0.5f);
        s.SetLoops(ENDLESS, LoopType::Restart);
        break;
    }
    case A::BuzzVibrate:
        rotationShake(0.4f, 10, 15);
        break;
    case A::TinyNudge:
        yoyo(tw.LocalRotate(t, Vec3{0, 0, 5}, 0.2f), Ease::InOutSine);
        break;
    case A::AnimateToZeroAndPlay:
        tw.AnchorPos(*rect, Vec2{0, 0}, 0.5f).SetEase(Ease::InOutQuad).SetLink(*this).OnComplete([this] {
            PlayAnimation(AnimationType::Bounce);
        });
        break;
    case A::FadeInWithRaycast: {
        if (platform::Image* image = buttonImage.Get()) image->SetEnabled(false);
        t.SetLocalScale(Vec3{0, 0, 0});
        // The whole fade-in runs on real time, so a button shown on a paused screen appears.
        tw.DelayedCall(
              fadeInDelay,
              [this] {
                  if (platform::Image* image = buttonImage.Get()) image->SetEnabled(true);
                  platform::TweenManager* later = Tweens();
                  if (!later) return;
                  later->Scale(transform(), 1, 0.8f)
                      .SetEase(Ease::OutBack)
                      .SetUnscaledTime()
                      .SetLink(*this)
                      .OnComplete([this] {
                          if (platform::CanvasGroup* group = canvasGroup.Get()) {
                              group->blocksRaycasts = true;
                              group->interactable = true;
                          }
                      });
              },
              true)
            .SetLink(*this);
        break;
    }
    case A::FlagWave: {
        const Vec2 origin{x, y};
        tw.FloatFromTo(0, 100, 100, [](float) {})
            .SetEase(Ease::Linear)
            .SetLoops(ENDLESS, LoopType::Restart)
            .SetLink(*this)
            .OnUpdate([this, origin] {
                if (!rectTransform) return;
                const float time = world().time().time();
                rectTransform->anchoredPosition =
                    Vec2{origin.x + 5 * std::cos(2 * time), origin.y + 10 * std::sin(4 * time)};
            });
        break;
    }
    case A::FillLoop:
        if (platform::Image* image = targetImage.Get()) {
            image->SetFillAmount(0);
            yoyo(tw.FillAmount(*image, 1, 1.0f), Ease::InOutSine);
        }
        break;
    }
}

void ButtonAnimator::Describe(platform::TypeRegistry& registry) {
    using B = ButtonAnimator;
    registry.Register<B>("ButtonAnimator")
        .Field("animationType", &B::animationType)
        .Field("rectTransform", &B::rectTransform)
        .Field("canvasGroup", &B::canvasGroup)
        .Field("isLoading", &B::isLoading)
        .Field("loadingSlider", &B::loadingSlider)
        .Field("loadingText", &B::loadingText)
        .Field("targetImage", &B::targetImage)
        .Field("initialScale", &B::initialScale)
        .Field("initialRotation", &B::initialRotation)
        .Field("initialAnchoredPosition", &B::initialAnchoredPosition)
        .Field("fadeInDelay", &B::fadeInDelay)
        .Field("buttonImage", &B::buttonImage);
}

} // namespace game
