#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/reflection.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "ui_motion/MotionRecipes.h"

#include <array>
#include <string_view>

namespace platform {
class TweenManager;
}

namespace game {

// An endless attention effect on a menu button, icon or banner (animationType), started each
// time it is enabled after its scale, rotation and anchored position are put back; or, with
// isLoading, a loading bar: loadingSlider fills from 0 to 1 in 6 s while loadingText counts the
// percentage. Disabling stops the tweens of its rectangle; fades, the fill loop, the flag
// wave's ticker and a pending fade-in keep running. Positions in canvas pixels, angles in
// degrees. Needs the world's TweenManager.
class ButtonAnimator : public platform::Component {
public:
    enum class AnimationType {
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

    static constexpr float LOADING_SECONDS = 6.0f;

    AnimationType animationType = AnimationType::None;
    platform::Ref<platform::RectTransform> rectTransform;
    platform::Ref<platform::CanvasGroup> canvasGroup;
    bool isLoading = false;
    platform::Ref<platform::Slider> loadingSlider;
    platform::Ref<platform::Text> loadingText;
    platform::Ref<platform::Image> targetImage;
    platform::Vec3 initialScale{0, 0, 0};
    platform::Vec3 initialRotation{0, 0, 0}; // Euler degrees
    platform::Vec2 initialAnchoredPosition{0, 0};
    float fadeInDelay = 0.5f; // real seconds
    platform::Ref<platform::Image> buttonImage;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    static void Describe(platform::TypeRegistry& registry);

private:
    platform::TweenManager* Tweens() const;
    void PlayAnimation(AnimationType effect);
    void PlayLoadingAnimation();
    void ShowLoadingText();

    platform::Tween loadingTween;
};

} // namespace game

template <> struct platform::EnumTraits<game::ButtonAnimator::AnimationType> {
    static constexpr std::string_view typeName = "ButtonAnimator.AnimationType";
    // The shared styles, then the button's own.
    static constexpr std::array<std::string_view, 33> names = [] {
        std::array<std::string_view, 33> all{};
        for (std::size_t i = 0; i < game::MotionRecipes::SHARED_NAMES.size(); ++i)
            all[i] = game::MotionRecipes::SHARED_NAMES[i];
        const std::array<std::string_view, 4> own{"AnimateToZeroAndPlay", "FadeInWithRaycast", "FlagWave", "FillLoop"};
        for (std::size_t i = 0; i < own.size(); ++i)
            all[game::MotionRecipes::SHARED_NAMES.size() + i] = own[i];
        return all;
    }();
};
