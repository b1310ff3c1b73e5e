#include "tests/ui_motion/ui_motion_world.h"

#include "platform/scene/live_resolver.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "ui_motion/ButtonAnimator.h"
#include "ui_motion/FullImageAnimator.h"

#include <memory>
#include <vector>

namespace game::test {
namespace {

using platform::GameObject;
using platform::Vec2;
using platform::Vec3;
using Style = PanelOpenAnimationStyle;

class FullImageAnimatorTest : public UiMotionWorld {
protected:
    // "Menu" with the animator and its child "Panel" at rest position P, with three buttons.
    FullImageAnimator& MakeMenu(const std::function<void(FullImageAnimator&)>& configure) {
        FullImageAnimator* a = nullptr;
        Build([&] {
            GameObject& menu = Widget("Menu");
            GameObject& panel = Widget("Panel", &menu);
            panel.transform().SetLocalPosition(P);
            for (int i = 0; i < 3; ++i)
                Widget("Button " + std::to_string(i), &panel).transform().SetLocalPosition(Vec3{0, -40.0f * i, 0});
            a = &menu.AddComponent<FullImageAnimator>();
            // Set before configure, because some tests reach the buttons through buttonPanel to
            // switch one off ahead of the first callbacks.
            a->buttonPanel = &panel;
            configure(*a);
        });
        return *a;
    }
    // Looks the panel up by path on each call, so it follows the menu built last. A menu must
    // exist, and the lookup must also find an inactive panel, as the drawer test reads it after
    // the close.
    GameObject& Panel() { return *world->Find("/Canvas/Menu/Panel"); }
    // Widget adds no CanvasGroup, so the pointer is valid only because the animator gives the
    // panel one, even for Style::None.
    float PanelAlpha() { return Panel().GetComponent<platform::CanvasGroup>()->alpha; }

    // Away from the origin, so an opening that ignores the rest position fails the position
    // checks.
    const Vec3 P{10, 20, 0};
};

TEST_F(FullImageAnimatorTest, EveryPanelOpeningStartsFromItsStartStateAndEndsAtRest) {
    struct Case {
        Style style;
        Vec3 scale;
        Vec3 euler; // degrees, -180..180
        // Relative to P: the -300 of SlideUp means a start at (10, -280, 0).
        Vec3 offset;
    };
    const Case cases[] = {
        {Style::None, {1, 1, 1}, {}, {}},
        {Style::ZoomIn, {0, 0, 0}, {}, {}},
        {Style::SlideUp, {1, 1, 1}, {}, {0, -300, 0}},
        {Style::FadeIn, {1, 1, 1}, {}, {}},
        {Style::BouncePop, {0.6f, 0.6f, 0.6f}, {}, {}},
        {Style::RotateIn, {1, 1, 1}, {0, 0, 90}, {}},
        {Style::SlideFromLeft, {1, 1, 1}, {}, {-500, 0, 0}},
        {Style::SlideFromRight, {1, 1, 1}, {}, {500, 0, 0}},
        {Style::FlipOpen, {1, 0, 1}, {}, {}},
        {Style::DropBounce, {1, 1, 1}, {}, {0, 600, 0}},
        {Style::ScaleRotatePop, {0.3f, 0.3f, 0.3f}, {0, 0, -90}, {}},
        {Style::SlideFromTop, {1, 1, 1}, {}, {0, 600, 0}},
        {Style::SlideFromBottom, {1, 1, 1}, {}, {0, -600, 0}},
        {Style::DrawerLeft, {1, 1, 1}, {}, {-600, 0, 0}},
        {Style::DrawerRight, {1, 1, 1}, {}, {600, 0, 0}},
    };
    for (const Case& c : cases) {
        // The enum value serves as an index, which works only while the values run from 0 in the
        // order of the names.
        const std::string name(platform::EnumTraits<Style>::names[static_cast<std::size_t>(c.style)]);
        FullImageAnimator& a = MakeMenu([&](FullImageAnimator& f) {
            f.enablePanelPopup = true;
            f.panelOpenStyle = c.style;
        });
        platform::Transform& t = Panel().transform();
        EXPECT_EQ(t.localScale(), c.scale) << name;
        // EulerZ folds the angle into -180..180, so the -90 of ScaleRotatePop is not compared as
        // 270.
        EXPECT_NEAR(EulerZ(t), c.euler.z, 1e-3f) << name;
        EXPECT_NEAR(glm::length(t.localPosition() - (P + c.offset)), 0, 1e-3f) << name;
        EXPECT_FLOAT_EQ(PanelAlpha(), c.style == Style::None ? 1.0f : 0.0f) << name;
        Run(0.3);
        if (c.style != Style::None) {
            EXPECT_GT(PanelAlpha(), 0) << name;
        }
        // 1.1 s after the start every style in the table must be over, whatever its own length.
        Run(0.8);
        EXPECT_NEAR(glm::length(t.localScale() - Vec3{1, 1, 1}), 0, 1e-4f) << name;
        // The angle to the identity rotation catches a leftover turn about any axis, where EulerZ
        // would show only z.
        EXPECT_NEAR(platform::QuatAngle(t.localRotation(), platform::Quat{1, 0, 0, 0}), 0, 0.01f) << name;
        EXPECT_NEAR(glm::length(t.localPosition() - P), 0, 1e-3f) << name;
        EXPECT_FLOAT_EQ(PanelAlpha(), 1) << name;
        EXPECT_FALSE(a.panelSequence.IsActive()) << name;
        // Without this the next round would have two menus at the same path, and Panel() could
        // return the old one.
        world->DestroyImmediate(a.gameObject());
    }
}

TEST_F(FullImageAnimatorTest, OpeningAgainWhileItRunsStartsOverFromTheStartState) {
    FullImageAnimator& a = MakeMenu([](FullImageAnimator& f) {
        f.enablePanelPopup = true;
        f.panelOpenStyle = Style::ZoomIn;
    });
    Run(0.2);
    // The copied handle still refers to the first run after ShowPanelButtons has put a new
    // sequence in the field.
    const platform::Sequence first = a.panelSequence;
    // Well away from the start scale, so the zero read after the call can only come from the
    // restart.
    EXPECT_GT(Panel().transform().localScale().x, 0.5f);
    a.ShowPanelButtons();
    EXPECT_FALSE(first.IsActive());
    EXPECT_TRUE(a.panelSequence.IsActive());
    EXPECT_EQ(Panel().transform().localScale(), Vec3(0, 0, 0));
    EXPECT_FLOAT_EQ(PanelAlpha(), 0);
    Run(0.2);
    // The limit lies above 1 because the zoom may overshoot before it settles.
    EXPECT_LT(Panel().transform().localScale().x, 1.2f);
    Run(0.25);
    EXPECT_FLOAT_EQ(Panel().transform().localScale().x, 1);
}

TEST_F(FullImageAnimatorTest, DrawersOpenAndCloseSixHundredToTheirSideOtherStylesCloseInPlace) {
    struct Case {
        Style style;
        float closedX;
    };
    // With P.x = 10 the closed positions are -590 and 610, while ZoomIn stays at 10.
    for (const Case& c :
         {Case{Style::DrawerLeft, P.x - 600}, Case{Style::DrawerRight, P.x + 600}, Case{Style::ZoomIn, P.x}}) {
        FullImageAnimator& a = MakeMenu([&](FullImageAnimator& f) {
            f.enablePanelPopup = true;
            f.panelOpenStyle = c.style;
        });
        Run(0.6);
        // The close has to begin from rest, otherwise the closed position would prove nothing, so
        // a failure here ends the test.
        ASSERT_NEAR(Panel().transform().localPosition().x, P.x, 1e-3f);
        a.CloseDrawerPanel();
        // The panel has to stay active while it closes; it may be hidden only at the end, checked
        // 0.45 s after the call.
        Run(0.2);
        EXPECT_TRUE(Panel().activeSelf());
        Run(0.25);
        EXPECT_NEAR(Panel().transform().localPosition().x, c.closedX, 1e-3f);
        EXPECT_FLOAT_EQ(PanelAlpha(), 0);
        EXPECT_FALSE(Panel().activeSelf());
        world->DestroyImmediate(a.gameObject());
    }
}

TEST_F(FullImageAnimatorTest, ChildEntranceSkipsInactiveChildrenWithoutAnInterval) {
    FullImageAnimator& a = MakeMenu([](FullImageAnimator& f) {
        f.useModernChildStyle = true;
        f.childButtonStyle = ChildButtonAnimationStyle::SlideFromLeft;
        f.totalChildAnimationTime = 0.5f;
        // Deactivated during the build, so the entrance already finds the child inactive when it
        // is put together.
        f.buttonPanel->children()[1]->SetActive(false);
    });
    const auto& buttons = Panel().children();
    EXPECT_FLOAT_EQ(buttons[0]->transform().localPosition().x, -200);
    EXPECT_FLOAT_EQ(buttons[1]->transform().localPosition().x, 0); // inactive: untouched
    EXPECT_FLOAT_EQ(buttons[2]->transform().localPosition().x, -200);
    Run(0.55); // child 0 done, then the 0.08 s interval; child 2 starts at 0.58 s
    EXPECT_NEAR(buttons[0]->transform().localPosition().x, 0, 1e-3f);
    EXPECT_FLOAT_EQ(buttons[2]->transform().localPosition().x, -200);
    Run(0.1);
    // Now at 0.65 s, child 2 has been moving for 0.07 s. Had the inactive child added an interval
    // of its own, child 2 would start at 0.66 s and still stand at -200.
    EXPECT_GT(buttons[2]->transform().localPosition().x, -150);
    Run(0.6);
    EXPECT_NEAR(buttons[2]->transform().localPosition().x, 0, 1e-3f);
    EXPECT_FALSE(a.childAnimationSequence.IsActive());
}

TEST_F(FullImageAnimatorTest, WaveInOffsetsCountEveryChildInactiveOnesIncluded) {
    MakeMenu([](FullImageAnimator& f) {
        f.useModernChildStyle = true;
        f.childButtonStyle = ChildButtonAnimationStyle::WaveIn;
        f.buttonPanel->children()[0]->SetActive(false);
    });
    const auto& buttons = Panel().children();
    EXPECT_FLOAT_EQ(buttons[0]->transform().localPosition().y, 0);
    // The offset is 50 * sin(0.5 * index), with the index taken among all children. Button 1
    // starts at about -40 + 23.97 = -16.03; if the inactive button 0 were not counted, it would
    // get sin(0) and start at -40.
    EXPECT_NEAR(buttons[1]->transform().localPosition().y, -40 + 50 * std::sin(0.5f), 1e-4f);
    EXPECT_NEAR(buttons[2]->transform().localPosition().y, -80 + 50 * std::sin(1.0f), 1e-4f);
    Run(2.5);
    EXPECT_NEAR(buttons[2]->transform().localPosition().y, -80, 1e-3f);
}

TEST_F(FullImageAnimatorTest, PanelOpeningThenChildrenThenAnEndlessBounceLoop) {
    FullImageAnimator& a = MakeMenu([](FullImageAnimator& f) {
        f.enablePanelPopup = true;
        f.enablePanel_useChild = true;
        f.panelOpenStyle = Style::FadeIn;
        f.childButtonStyle = ChildButtonAnimationStyle::ScaleBounce;
    });
    EXPECT_FALSE(a.bounceLoopSequence.IsActive());
    Run(0.55); // the fade is over: the children start
    EXPECT_TRUE(a.bounceLoopSequence.IsActive());
    float largest = 0;
    // The peak may fall on any frame, so the largest scale is collected over 120 frames, or 2 s.
    for (int i = 0; i < 120; ++i) {
        Run(DT);
        largest = std::max(largest, Panel().children()[2]->transform().localScale().x);
    }
    EXPECT_NEAR(largest, 1.1f, 0.02f);
    EXPECT_TRUE(a.bounceLoopSequence.IsActive()); // rebuilt after each pass
}

TEST_F(FullImageAnimatorTest, SlideShowShowsTheNextSpriteEveryIntervalAfterShrinkingAndGrowing) {
    std::vector<std::shared_ptr<const platform::Sprite>> pictures;
    for (const char* name : {"a", "b", "c"}) {
        auto s = std::make_shared<platform::Sprite>();
        s->name = name;
        pictures.push_back(s);
    }
    FullImageAnimator* a = nullptr;
    Build([&] {
        GameObject& show = Widget("Show");
        auto& image = show.AddComponent<platform::Image>();
        image.sprite = pictures[0];
        a = &show.AddComponent<FullImageAnimator>();
        a->targetImage = &image;
        a->sprites = pictures;
        a->enableSwitch = true;
        a->animationType = MotionStyle::Rotate; // leaves the scale to the slides
    });
    platform::Transform& t = a->gameObject().transform();
    auto* image = a->gameObject().GetComponent<platform::Image>();
    // Frame by frame: when the shrink starts (scale leaves 1), when the sprite changes, and when
    // the scale is back at 1.
    struct Change {
        double shrink = -1, swap = -1, grown = -1;
        int index = -1;
    };
    std::vector<Change> changes;
    bool resting = true;
    int shown = 0;
    for (int f = 0; f < static_cast<int>(8.6 / DT); ++f) {
        Run(DT);
        const double now = world->time().scaledTimeExact();
        const float scale = t.localScale().x;
        if (resting && scale < 0.999f) {
            changes.push_back({now, -1, -1, -1});
            resting = false;
        }
        if (a->currentIndex != shown) {
            shown = a->currentIndex;
            ASSERT_FALSE(changes.empty());
            changes.back().swap = now;
            changes.back().index = shown;
            EXPECT_EQ(image->sprite, pictures[static_cast<std::size_t>(shown)]);
            EXPECT_LT(scale, 0.05f); // swapped while shrunk away
        }
        if (!resting && changes.back().swap >= 0 && scale > 0.999f) {
            changes.back().grown = now;
            resting = true;
            EXPECT_FALSE(a->imageTween.IsActive());
        }
    }
    ASSERT_EQ(changes.size(), 4u);
    const int expected[] = {1, 2, 0, 1};
    for (std::size_t i = 0; i < changes.size(); ++i) {
        const Change& c = changes[i];
        EXPECT_EQ(c.index, expected[i]);
        // Every 2 s (the timer counts frame times, so a frame may slip now and then).
        EXPECT_NEAR(c.shrink - (i ? changes[i - 1].shrink : 0.0), 2.0, 2 * DT) << "change " << i;
        EXPECT_NEAR(c.swap - c.shrink, 0.2, 2 * DT) << "change " << i;
        EXPECT_NEAR(c.grown - c.shrink, 0.4, 2 * DT) << "change " << i;
    }
    EXPECT_NE(a->gameObject().GetComponent<platform::CanvasGroup>(), nullptr); // added at scene start
    // The idle loop was killed by the change and started again after it.
    EXPECT_EQ(tweens().ActiveCount(), 1u);
    EXPECT_GT(std::abs(EulerZ(t)), 0.5f);
}

TEST_F(FullImageAnimatorTest, EveryIdleStyleLoopsOnItsOwnRectangleWithoutEnd) {
    using A = MotionStyle;
    for (std::size_t i = 1; i <= static_cast<std::size_t>(LAST_SHARED_MOTION_STYLE); ++i) {
        const A style = static_cast<A>(i);
        const std::string name(platform::EnumTraits<A>::names[i]);
        FullImageAnimator* a = nullptr;
        Build([&] {
            GameObject& icon = Widget("Icon");
            icon.GetComponent<platform::RectTransform>()->anchoredPosition = Vec2{30, 40};
            a = &icon.AddComponent<FullImageAnimator>();
            a->targetImage = &icon.AddComponent<platform::Image>();
            a->enableSwitch = true;
            a->animationType = style;
        });
        GameObject& icon = a->gameObject();
        auto* rect = icon.GetComponent<platform::RectTransform>();
        auto state = [&] {
            const platform::Transform& t = icon.transform();
            const platform::Vec3 e = t.localEulerAngles();
            return std::vector<float>{rect->anchoredPosition.x,
                                      rect->anchoredPosition.y,
                                      t.localScale().x,
                                      t.localScale().y,
                                      e.x,
                                      e.y,
                                      e.z,
                                      icon.GetComponent<platform::CanvasGroup>()->alpha};
        };
        Run(DT);
        const auto rest = state();
        int changedFrames = 0;
        for (int f = 0; f < 600; ++f) {
            Run(DT);
            changedFrames += state() != rest;
        }
        EXPECT_GT(changedFrames, 100) << name;
        EXPECT_GE(tweens().ActiveCount(), 1u) << name << " still loops after 10 s";
        world->DestroyImmediate(icon); // what is left ends on its next step
        Run(DT);
        EXPECT_EQ(tweens().ActiveCount(), 0u) << name;
    }
}

TEST_F(FullImageAnimatorTest, DisablingStopsEveryMotionWhereItIs) {
    FullImageAnimator& a = MakeMenu([](FullImageAnimator& f) {
        f.enablePanelPopup = true;
        f.useModernChildStyle = true;
        f.enableSwitch = true;
        f.panelOpenStyle = Style::SlideUp;
        f.animationType = MotionStyle::Bounce;
    });
    Run(0.2);
    const Vec3 panelAt = Panel().transform().localPosition();
    const Vec3 childScale = Panel().children()[0]->transform().localScale();
    a.SetEnabled(false);
    EXPECT_FALSE(a.panelSequence.IsActive());
    EXPECT_FALSE(a.childAnimationSequence.IsActive());
    Run(1.0);
    EXPECT_EQ(Panel().transform().localPosition(), panelAt);
    EXPECT_EQ(Panel().children()[0]->transform().localScale(), childScale);
    EXPECT_EQ(tweens().ActiveCount(), 0u);
    // The next enable starts the opening over from where the panel was left (its position then
    // counts as its rest); the idle loop waits for the next slide change.
    a.SetEnabled(true);
    EXPECT_NEAR(Panel().transform().localPosition().y, panelAt.y - 300, 1e-3f);
    Run(1.0);
    EXPECT_NEAR(Panel().transform().localPosition().y, panelAt.y, 1e-3f);
}

// Both animators read their style from one enumeration, as scene files write it; the panel's
// idle loop takes only the styles the two share, so a button's own effect on it is a scene error.
TEST_F(FullImageAnimatorTest, ThePanelTakesTheSharedStylesAndRefusesTheButtonsOwn) {
    GameObject& icon = Widget("Icon");
    platform::Component& panel = icon.AddComponent<FullImageAnimator>();
    platform::Component& button = icon.AddComponent<ButtonAnimator>();
    const platform::LiveResolver resolver(*world);
    struct Case {
        platform::Component* animator;
        platform::Json value;
        const char* expected; // the field's value after the write, or null when it is refused
    };
    const Case cases[] = {
        {&panel, "TinyNudge", "TinyNudge"},
        {&panel, 28, "TinyNudge"},
        {&panel, "FillLoop", nullptr},
        {&panel, 29, nullptr},
        {&button, "FillLoop", "FillLoop"},
        {&button, 32, "FillLoop"},
        {&button, 33, nullptr},
        {&button, "Nope", nullptr},
    };
    for (const Case& c : cases) {
        const platform::FieldInfo* field = c.animator->type()->FindField("animationType");
        ASSERT_NE(field, nullptr);
        field->set(*c.animator, "None", resolver).reset();
        const auto error = field->set(*c.animator, c.value, resolver);
        const auto checked = field->check(c.value, resolver);
        SCOPED_TRACE(c.animator->type()->name + " " + c.value.dump());
        EXPECT_EQ(error.has_value(), c.expected == nullptr);
        EXPECT_EQ(checked.has_value(), c.expected == nullptr);
        EXPECT_EQ(field->get(*c.animator), c.expected ? c.expected : "None");
    }
}

} // namespace
} // namespace game::test
