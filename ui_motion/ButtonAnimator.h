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
#include "ui_motion/MotionStyle.h"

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
    static constexpr float LOADING_SECONDS = 6.0f;

    MotionStyle animationType = MotionStyle::None;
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
    void PlayAnimation(MotionStyle effect);
    void PlayLoadingAnimation();
    void ShowLoadingText();

    platform::Tween loadingTween;
};

} // namespace game
