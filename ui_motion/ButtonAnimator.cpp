#include "ui_motion/ButtonAnimator.h"

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/tween/tween_manager.h"
#include "ui_motion/MotionRecipes.h"

#include <cmath>
#include <string>

namespace game {

namespace {

using platform::Ease;
using platform::LoopType;
using platform::Vec2;
using platform::Vec3;

constexpr int ENDLESS = platform::LOOP_ENDLESS;

} // namespace

// May be null when the world has no tween manager, so each caller checks the result.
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
    // Looked up here as well, so that the reset and PlayAnimation don't depend on Start having
    // run.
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
    // Setting isLoading is enough to begin loading. The IsActive check keeps a running bar from
    // being reset to 0 on each frame.
    if (isLoading && !loadingTween.IsActive()) PlayLoadingAnimation();
}

void ButtonAnimator::PlayLoadingAnimation() {
    platform::TweenManager* tweens = Tweens();
    platform::Slider* slider = loadingSlider.Get();
    // Without a slider nothing starts and isLoading stays true, so Update tries again on the next
    // frame.
    if (!tweens || !slider) return;
    slider->SetValue(0);
    // Clearing isLoading at the end is what stops Update from starting the bar again.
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
    // A slider value of 0.125 gives 12.5, which is shown as 12%.
    text->SetText(std::to_string(percent) + "%  LOADING  ");
}

void ButtonAnimator::PlayAnimation(MotionStyle effect) {
    platform::TweenManager* tweens = Tweens();
    platform::RectTransform* rect = rectTransform.Get();
    if (!tweens || !rect) return;
    platform::TweenManager& tw = *tweens;
    platform::Transform& t = rect->transform();
    using A = MotionStyle;
    if (effect == A::ElasticStretch || effect == A::PopSettle) t.SetLocalScale(Vec3{1, 1, 1});
    // Moves are relative to where the button is when the effect starts.
    if (MotionRecipes::Start(tw, *rect, canvasGroup.Get(), effect, rect->anchoredPosition)) return;
    if (auto shake = MotionRecipes::RotationShakeOf(effect)) {
        tw.ShakeRotation(t, *shake).SetLoops(ENDLESS, LoopType::Restart);
        return;
    }
    switch (effect) {
    case A::Shake: {
        platform::Sequence s = tw.NewSequence();
        s.Append(tw.ShakeAnchorPos(*rect, platform::ShakeSettings{1, Vec3{5, 5, 5}, 10})).AppendInterval(0.2f);
        s.SetLoops(ENDLESS, LoopType::Restart);
        break;
    }
    case A::AnimateToZeroAndPlay:
        tw.AnchorPos(*rect, Vec2{0, 0}, 0.5f).SetEase(Ease::InOutQuad).SetLink(*this).OnComplete([this] {
            PlayAnimation(MotionStyle::Bounce);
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
        const Vec2 origin = rect->anchoredPosition;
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
            tw.FillAmount(*image, 1, 1.0f).SetEase(Ease::InOutSine).SetLoops(ENDLESS, LoopType::Yoyo);
        }
        break;
    default:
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
