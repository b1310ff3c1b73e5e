#include "tests/ui_motion/ui_motion_world.h"

#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "ui_motion/ButtonAnimator.h"

namespace game::test {
namespace {

using platform::GameObject;
using platform::Vec2;
using platform::Vec3;
using Effect = MotionStyle;

// MakeButton gives the button an offset of (100, 50) and a 30 degree turn, so that a reset on the
// first enable is visible. The configure callback runs inside Build after the effect is chosen,
// which lets it add an image or canvas group in time for that enable. The world owns the button,
// so the returned reference is valid only until the object is destroyed.
class ButtonAnimatorTest : public UiMotionWorld {
protected:
    ButtonAnimator& MakeButton(Effect effect, const std::function<void(ButtonAnimator&)>& configure = {}) {
        ButtonAnimator* b = nullptr;
        Build([&] {
            GameObject& o = Widget("Button");
            o.GetComponent<platform::RectTransform>()->anchoredPosition = Vec2{100, 50};
            o.transform().SetLocalEulerAngles(Vec3{0, 0, 30});
            b = &o.AddComponent<ButtonAnimator>();
            b->animationType = effect;
            if (configure) configure(*b);
        });
        return *b;
    }
    Vec2 Anchored(const ButtonAnimator& b) {
        return b.gameObject().GetComponent<platform::RectTransform>()->anchoredPosition;
    }
};

// The fill is linear over 6 s: one frame gives DT / 6, 3 s give 0.5 and "50%", 6 s give 1 and
// clear isLoading. The slider's earlier 0.7 is discarded at the start. The spaces at the end of
// the label belong to the expected text.
TEST_F(ButtonAnimatorTest, LoadingFillsTheSliderInSixSecondsWhileTheTextCounts) {
    ButtonAnimator* b = nullptr;
    platform::Slider* slider = nullptr;
    platform::Text* text = nullptr;
    Build([&] {
        slider = &Widget("Bar").AddComponent<platform::Slider>();
        slider->SetValue(0.7f);
        text = &Widget("Label").AddComponent<platform::Text>();
        b = &Widget("Loader").AddComponent<ButtonAnimator>();
        b->isLoading = true;
        b->animationType = Effect::Bounce; // not started in loading mode
        b->loadingSlider = slider;
        b->loadingText = text;
    });
    Run(DT);
    EXPECT_NEAR(slider->value(), DT / 6, 1e-4f);
    EXPECT_EQ(text->text(), "0%  LOADING  ");
    EXPECT_EQ(Anchored(*b), Vec2(0, 0));
    // One frame has already run, so this brings the total to exactly 3 s.
    Run(3.0 - DT);
    EXPECT_NEAR(slider->value(), 0.5f, 1e-3f);
    EXPECT_EQ(text->text(), "50%  LOADING  ");
    EXPECT_TRUE(b->isLoading);
    Run(3.0);
    EXPECT_FLOAT_EQ(slider->value(), 1);
    EXPECT_EQ(text->text(), "100%  LOADING  ");
    EXPECT_FALSE(b->isLoading);
    Run(1.0);
    EXPECT_EQ(tweens().ActiveCount(), 0u); // no second fill, and no effect either
}

// The first enable moves the button from (100, 50) to the origin, and that is the position stored
// after the first frame. Later enables restore the stored position, zero rotation and unit scale
// immediately, without a Run.
TEST_F(ButtonAnimatorTest, FirstEnablePutsTheButtonAtTheOriginLaterEnablesWhereSceneStartFoundIt) {
    ButtonAnimator& b = MakeButton(Effect::None);
    EXPECT_EQ(Anchored(b), Vec2(0, 0)); // the stored position was still zero
    EXPECT_NEAR(EulerZ(b.transform()), 0, 1e-3f);
    Run(DT);
    EXPECT_EQ(b.initialAnchoredPosition, Vec2(0, 0));
    auto* rect = b.gameObject().GetComponent<platform::RectTransform>();
    rect->anchoredPosition = Vec2{60, 70};
    b.transform().SetLocalEulerAngles(Vec3{0, 0, 45});
    b.transform().SetLocalScale(Vec3{2, 2, 2});
    b.SetEnabled(false);
    b.SetEnabled(true);
    EXPECT_EQ(Anchored(b), b.initialAnchoredPosition);
    EXPECT_NEAR(EulerZ(b.transform()), 0, 1e-3f);
    EXPECT_EQ(b.transform().localScale(), Vec3(1, 1, 1));
}

// The stored position is replaced while the component is disabled, so the next enable starts the
// jump at (200, -30). It peaks 20 higher after 0.4 s, at y = -10, and is back at -30 after 0.8 s;
// x stays at 200.
TEST_F(ButtonAnimatorTest, MovesAreRelativeToWhereTheEffectStarts) {
    ButtonAnimator& b = MakeButton(Effect::Jump);
    // One frame first, so that scene start is over before the test writes its own stored position.
    Run(DT);
    auto* rect = b.gameObject().GetComponent<platform::RectTransform>();
    b.SetEnabled(false);
    b.initialAnchoredPosition = Vec2{200, -30};
    b.SetEnabled(true);
    Run(0.4);
    EXPECT_NEAR(rect->anchoredPosition.y, -30 + 20, 1e-3f);
    EXPECT_FLOAT_EQ(rect->anchoredPosition.x, 200);
    Run(0.4);
    EXPECT_NEAR(rect->anchoredPosition.y, -30, 1e-3f);
}

// A tween that survives disabling is joined by a second one on the next enable, giving counts of
// 1, 1, 2. One that stops gives 1, 0, 1. Destroying the object ends both kinds, which also brings
// the count back to zero for the next case.
TEST_F(ButtonAnimatorTest, DisablingStopsRectangleTweensWhileFadesFillsAndTheFlagTickerRunOn) {
    struct Case {
        Effect effect;
        bool survives;
    };
    const Case cases[] = {{Effect::Bounce, false},  {Effect::Shake, false},   {Effect::ElasticStretch2, false},
                          {Effect::Wiggle, false},  {Effect::Fade, true},     {Effect::Flash, true},
                          {Effect::GlowFade, true}, {Effect::FlagWave, true}, {Effect::FillLoop, true}};
    for (const Case& c : cases) {
        const std::string name(platform::EnumTraits<Effect>::names[static_cast<std::size_t>(c.effect)]);
        ButtonAnimator& b = MakeButton(c.effect, [&](ButtonAnimator& a) {
            a.targetImage = &a.gameObject().AddComponent<platform::Image>();
            // Set in the scene: scene start, which would add one, comes after the first enable.
            a.canvasGroup = &a.gameObject().AddComponent<platform::CanvasGroup>();
        });
        Run(0.1);
        ASSERT_EQ(tweens().ActiveCount(), 1u) << name;
        b.SetEnabled(false);
        Run(0.1);
        EXPECT_EQ(tweens().ActiveCount(), c.survives ? 1u : 0u) << name;
        b.SetEnabled(true);
        Run(0.1);
        EXPECT_EQ(tweens().ActiveCount(), c.survives ? 2u : 1u) << name;
        world->DestroyImmediate(b.gameObject());
        Run(DT);
        EXPECT_EQ(tweens().ActiveCount(), 0u) << name;
    }
}

// Time scale zero stops game time, so the effect can only finish on unscaled time. The image
// appears between 0.45 and 0.55 s, and by 1.4 s the scale is 1 and the group, which began with
// both flags off, takes raycasts and input.
TEST_F(ButtonAnimatorTest, FadeInWithRaycastCompletesWhileTheGameIsPaused) {
    platform::Image* image = nullptr;
    ButtonAnimator& b = MakeButton(Effect::FadeInWithRaycast, [&](ButtonAnimator& a) {
        image = &a.gameObject().AddComponent<platform::Image>();
        a.buttonImage = image;
        auto& group = a.gameObject().AddComponent<platform::CanvasGroup>();
        group.blocksRaycasts = false;
        group.interactable = false;
    });
    world->SetTimeScale(0);
    EXPECT_FALSE(image->enabled());
    EXPECT_EQ(b.transform().localScale(), Vec3(0, 0, 0));
    Run(0.45);
    EXPECT_FALSE(image->enabled());
    Run(0.1);
    EXPECT_TRUE(image->enabled());
    Run(0.85);
    EXPECT_EQ(b.transform().localScale(), Vec3(1, 1, 1));
    auto* group = b.gameObject().GetComponent<platform::CanvasGroup>();
    EXPECT_TRUE(group->blocksRaycasts);
    EXPECT_TRUE(group->interactable);
}

// The wave is a function of the world's game time, not of the time since the effect began, so t is
// read from the world. The centre is the origin, where the first enable put the button. At t = 1
// the offset is about (-2.08, -7.57).
TEST_F(ButtonAnimatorTest, FlagWaveCirclesAroundWhereItStartedOnGameTime) {
    ButtonAnimator& b = MakeButton(Effect::FlagWave);
    Run(1.0);
    const float t = world->time().time();
    EXPECT_NEAR(Anchored(b).x, 5 * std::cos(2 * t), 1e-3f);
    EXPECT_NEAR(Anchored(b).y, 10 * std::sin(4 * t), 1e-3f);
}

// The image sits on an object of its own, showing that the target need not be on the button. One
// sweep takes a second: half full at 0.5 s, full at 1 s, half again at 1.5 s.
TEST_F(ButtonAnimatorTest, FillLoopFillsTheImageBackAndForth) {
    platform::Image* image = nullptr;
    MakeButton(Effect::FillLoop, [&](ButtonAnimator& a) {
        image = &Widget("Ring").AddComponent<platform::Image>();
        a.targetImage = image;
    });
    EXPECT_FLOAT_EQ(image->fillAmount(), 0);
    Run(0.5);
    EXPECT_NEAR(image->fillAmount(), 0.5f, 0.02f);
    Run(0.5);
    EXPECT_NEAR(image->fillAmount(), 1, 1e-3f);
    Run(0.5);
    EXPECT_NEAR(image->fillAmount(), 0.5f, 0.02f);
}

} // namespace
} // namespace game::test
