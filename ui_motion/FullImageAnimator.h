#pragma once

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/reflection.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/sprite.h"
#include "ui_motion/MotionStyle.h"

#include <array>
#include <memory>
#include <string_view>
#include <vector>

namespace platform {
class TweenManager;
}

namespace game {

enum class PanelOpenAnimationStyle {
    None,
    ZoomIn,
    SlideUp,
    FadeIn,
    BouncePop,
    RotateIn,
    SlideFromLeft,
    SlideFromRight,
    FlipOpen,
    DropBounce,
    ScaleRotatePop,
    SlideFromTop,
    SlideFromBottom,
    DrawerLeft,
    DrawerRight,
};

enum class ChildButtonAnimationStyle {
    ModernScaleFade,
    BouncePop,
    SlideUpFade,
    SlideFromLeft,
    FlipIn,
    ElasticPop,
    SlideFromSide,
    ScaleBounce,
    WaveIn,
    StaggerFade,
    ZoomRotate,
    PopInOut,
    SlideSpin,
};

// The motion of a menu image or panel, up to four jobs at once: an endless idle loop of its own
// rectangle (animationType, from scene start), a slide show of sprites on targetImage
// (every changeInterval seconds, shrinking and growing the rectangle), the opening of the child
// panel buttonPanel each time it is enabled (panelOpenStyle; CloseDrawerPanel slides it away
// again), and a staggered entrance of that panel's buttons (childButtonStyle). Rotation and
// scale act on the rectangle's transform; positions of panels and children are local positions,
// in canvas pixels. Needs the world's TweenManager. Disabling it stops every motion where it is.
class FullImageAnimator : public platform::Component {
public:
    platform::Ref<platform::Image> targetImage;
    std::vector<std::shared_ptr<const platform::Sprite>> sprites;
    float changeInterval = 2.0f;                   // seconds
    MotionStyle animationType = MotionStyle::None; // None to TinyNudge only
    platform::Ease animationEase = platform::Ease::InOutSine;
    bool enableSwitch = false;
    bool enablePanelPopup = false;
    bool enablePanel_useChild = false;
    platform::Ref<platform::RectTransform> rectTransform;
    platform::Ref<platform::CanvasGroup> canvasGroup;
    int currentIndex = 0;
    float timer = 0; // seconds since the last slide-show change
    platform::Vec2 originalAnchoredPos{0, 0};
    platform::Ref<platform::GameObject> buttonPanel;
    PanelOpenAnimationStyle panelOpenStyle = PanelOpenAnimationStyle::ZoomIn;
    bool useModernChildStyle = false;
    float totalChildAnimationTime = 1.0f; // seconds
    ChildButtonAnimationStyle childButtonStyle = ChildButtonAnimationStyle::ModernScaleFade;
    platform::Sequence bounceLoopSequence;
    platform::Sequence childAnimationSequence;
    platform::Sequence panelSequence;
    platform::Tween imageTween;

    void ShowPanelButtons();
    void CloseDrawerPanel();
    void AnimateChildrenWithStyle(platform::GameObject* parent, float delayBetween);
    void AnimateChildrenScaleBounceLoop(platform::GameObject* parent, float delayBetween, float scaleUpAmount,
                                        float scaleTime);
    void AnimateChildrenSequentially(platform::GameObject* parent, float delayBetween, float duration);
    void PlayAnimation();

    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

    static void Describe(platform::TypeRegistry& registry);

private:
    platform::TweenManager* Tweens() const;
    void ChangeSlide();
    void ShowNextSprite();
    void KillRectangleTweens();
};

} // namespace game

template <> struct platform::EnumTraits<game::PanelOpenAnimationStyle> {
    static constexpr std::string_view typeName = "PanelOpenAnimationStyle";
    static constexpr std::array<std::string_view, 15> names{
        "None",           "ZoomIn",        "SlideUp",         "FadeIn",     "BouncePop",
        "RotateIn",       "SlideFromLeft", "SlideFromRight",  "FlipOpen",   "DropBounce",
        "ScaleRotatePop", "SlideFromTop",  "SlideFromBottom", "DrawerLeft", "DrawerRight"};
};
template <> struct platform::EnumTraits<game::ChildButtonAnimationStyle> {
    static constexpr std::string_view typeName = "ChildButtonAnimationStyle";
    static constexpr std::array<std::string_view, 13> names{
        "ModernScaleFade", "BouncePop", "SlideUpFade", "SlideFromLeft", "FlipIn",   "ElasticPop", "SlideFromSide",
        "ScaleBounce",     "WaveIn",    "StaggerFade", "ZoomRotate",    "PopInOut", "SlideSpin"};
};
