#include "ui_motion/FullImageAnimator.h"

#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/tween/tween_manager.h"
#include "ui_motion/MotionRecipes.h"

#include <cmath>

namespace game {

namespace {

using platform::Ease;
using platform::GameObject;
using platform::LoopType;
using platform::Quat;
using platform::Vec2;
using platform::Vec3;

constexpr int ENDLESS = platform::LOOP_ENDLESS;
const Quat NO_ROTATION{1, 0, 0, 0};

// Returns the object's canvas group and adds one if it has none, so that an object without the
// component can still be faded. The added group stays on the object.
platform::CanvasGroup& GroupOf(GameObject& object) {
    auto* group = object.GetComponent<platform::CanvasGroup>();
    return group ? *group : object.AddComponent<platform::CanvasGroup>();
}

} // namespace

platform::TweenManager* FullImageAnimator::Tweens() const {
    return world().Get<platform::TweenManager>();
}

void FullImageAnimator::OnEnable() {
    // With useModernChildStyle the children start together with the panel's opening;
    // enablePanel_useChild instead starts them from the opening sequence's completion. Both use a
    // pause of 0.08 s between children.
    if (enablePanelPopup) ShowPanelButtons();
    if (useModernChildStyle) AnimateChildrenWithStyle(buttonPanel.Get(), 0.08f);
}

void FullImageAnimator::Start() {
    // Replaces whatever rectTransform held with the one on this object. The canvas group, in
    // contrast, comes from targetImage's object, which may be a different one; without an image
    // the field keeps its value.
    rectTransform = GetComponent<platform::RectTransform>();
    if (platform::Image* image = targetImage.Get()) canvasGroup = &GroupOf(image->gameObject());
    // This is the position PlayAnimation returns to and passes to the recipes, so it has to be
    // read before the idle loop starts moving the rectangle.
    if (rectTransform) originalAnchoredPos = rectTransform->anchoredPosition;
    if (enableSwitch) PlayAnimation();
}

void FullImageAnimator::Update() {
    if (!enableSwitch || sprites.empty() || !targetImage) return;
    timer += world().time().deltaTime();
    // The timer restarts from zero and drops any overshoot, so a long frame causes one change at
    // most: with an interval of 2 s, a 5 s frame advances one sprite, not two.
    if (timer >= changeInterval) {
        ChangeSlide();
        timer = 0;
    }
}

// The group is killed separately because it is a tween target of its own and may sit on
// targetImage's object instead of the rectangle's.
void FullImageAnimator::KillRectangleTweens() {
    platform::TweenManager* tweens = Tweens();
    if (!tweens) return;
    if (rectTransform) tweens->Kill(rectTransform->gameObject());
    if (canvasGroup) tweens->Kill(*canvasGroup);
}

// Runs shrink, swap, growth and idle loop as a chain of callbacks. The two scale tweens take 0.2 s
// each, so the idle loop is back about 0.4 s after the change begins. The old tweens are killed
// first because an idle loop that scales the rectangle would work against the shrink.
void FullImageAnimator::ChangeSlide() {
    platform::TweenManager* tweens = Tweens();
    KillRectangleTweens();
    // Without a manager or rectangle the slide show still advances, just without motion.
    if (!tweens || !rectTransform) {
        ShowNextSprite();
        return;
    }
    imageTween =
        tweens->Scale(rectTransform->transform(), 0, 0.2f).SetEase(animationEase).SetLink(*this).OnComplete([this] {
            // The swap happens at scale 0, where the change of picture can't be seen.
            ShowNextSprite();
            // The rectangle may have gone during the shrink, so the reference is tested again
            // before the growth uses it.
            if (!rectTransform) return;
            imageTween = Tweens()
                             ->Scale(rectTransform->transform(), 1, 0.2f)
                             .SetEase(animationEase)
                             .SetLink(*this)
                             .OnComplete([this] { PlayAnimation(); });
        });
}

void FullImageAnimator::ShowNextSprite() {
    // An empty list would make the modulo below divide by zero.
    if (sprites.empty()) return;
    const int n = static_cast<int>(sprites.size());
    // Adding n before the second modulo keeps the index within 0 to n - 1 even if currentIndex was
    // set negative or too large. With n = 3, index 2 wraps to 0, and -5 gives -4 % 3 = -1, then 2.
    // The step comes before the display, so a show starting at index 0 first changes to sprite 1.
    currentIndex = ((currentIndex + 1) % n + n) % n;
    if (platform::Image* image = targetImage.Get()) image->sprite = sprites[static_cast<std::size_t>(currentIndex)];
}

void FullImageAnimator::PlayAnimation() {
    platform::TweenManager* tweens = Tweens();
    platform::RectTransform* rect = rectTransform.Get();
    if (!tweens || !rect) return;
    platform::Transform& t = rect->transform();
    using A = MotionStyle;
    // Set-up: some styles start from the rest position, scale or rotation.
    switch (animationType) {
    case A::Bounce:
    case A::Shake:
    case A::SideToSideThin:
    case A::CloudMoveEffect:
        rect->anchoredPosition = originalAnchoredPos;
        break;
    case A::Pulse:
    case A::ZoomInOut:
    case A::ElasticStretch:
    case A::ElasticStretch2:
    case A::Heartbeat:
    case A::PopSettle:
    case A::Breathing:
        t.SetLocalScale(Vec3{1, 1, 1});
        break;
    case A::Wiggle:
    case A::PhoneRing:
    case A::BuzzVibrate:
        t.SetLocalRotation(NO_ROTATION);
        break;
    default:
        break;
    }
    if (MotionRecipes::Start(*tweens, *rect, canvasGroup.Get(), animationType, originalAnchoredPos)) return;
    // The shakes put the rectangle back after every pass.
    if (auto shake = MotionRecipes::RotationShakeOf(animationType)) {
        tweens->ShakeRotation(t, *shake).SetLoops(ENDLESS, LoopType::Restart).SetLink(*this).OnStepComplete([this] {
            if (rectTransform) rectTransform->transform().SetLocalRotation(NO_ROTATION);
        });
        return;
    }
    switch (animationType) {
    case A::Shake:
        tweens->ShakeAnchorPos(*rect, platform::ShakeSettings{1, Vec3{5, 5, 5}, 10})
            .SetLoops(ENDLESS, LoopType::Restart)
            .SetLink(*this)
            .OnStepComplete([this] {
                if (rectTransform) rectTransform->anchoredPosition = originalAnchoredPos;
            });
        break;
    default:
        break;
    }
}

// Opens buttonPanel: hide it, reset scale and rotation, put it in the style's starting pose, then
// tween it to its final pose. Setting enablePanelPopup makes later enablings open the panel too
// and lets AnimateChildrenSequentially run, which tests that flag.
void FullImageAnimator::ShowPanelButtons() {
    enablePanelPopup = true;
    GameObject* panel = buttonPanel.Get();
    platform::TweenManager* tweens = Tweens();
    if (!panel || !tweens) return;
    platform::TweenManager& tw = *tweens;
    platform::CanvasGroup& group = GroupOf(*panel);
    // The panel starts transparent, so each style has to bring alpha back to 1; a new style
    // without a fade would leave it invisible.
    group.alpha = 0;
    platform::Transform& t = panel->transform();
    // The position on entry is the destination of the sliding styles; their starting points are
    // offsets from it.
    const Vec3 p = t.localPosition();
    t.SetLocalScale(Vec3{1, 1, 1});
    t.SetLocalRotation(NO_ROTATION);
    t.SetLocalPosition(p);

    // Two opening sequences at once would both write the panel's transform and alpha.
    if (panelSequence.IsActive()) panelSequence.Kill();
    platform::Sequence s = tw.NewSequence();
    s.SetLink(*this);
    panelSequence = s;
    // Shared by the sliding styles: jumps to the starting point, then moves to p in 0.5 s while
    // the fade finishes after 0.3 s. For SlideUp with p at y = 0, the panel starts at y = -300. It
    // captures locals by reference, so it must not outlive this call.
    auto moveIn = [&](Vec3 from, Ease ease) {
        t.SetLocalPosition(from);
        s.Append(tw.LocalMove(t, p, 0.5f).SetEase(ease)).Join(tw.Fade(group, 1, 0.3f));
    };
    using P = PanelOpenAnimationStyle;
    switch (panelOpenStyle) {
    case P::None:
        // No tween is added for this style, so alpha has to be set directly.
        group.alpha = 1;
        break;
    case P::ZoomIn:
        t.SetLocalScale(Vec3{0, 0, 0});
        s.Append(tw.Scale(t, 1, 0.4f).SetEase(Ease::OutBack)).Join(tw.Fade(group, 1, 0.4f));
        break;
    case P::SlideUp:
        moveIn(p - Vec3{0, 300, 0}, Ease::OutCubic);
        break;
    case P::FadeIn:
        s.Append(tw.Fade(group, 1, 0.5f));
        break;
    case P::BouncePop:
        // Grows past full size and settles back: 0.6 to 1.2 in 0.2 s, then to 1 in 0.3 s.
        t.SetLocalScale(Vec3{0.6f, 0.6f, 0.6f});
        s.Append(tw.Scale(t, 1.2f, 0.2f).SetEase(Ease::OutQuad))
            .Append(tw.Scale(t, 1, 0.3f).SetEase(Ease::OutBounce))
            .Join(tw.Fade(group, 1, 0.4f));
        break;
    case P::RotateIn:
        t.SetLocalRotation(platform::EulerToQuat(Vec3{0, 0, 90}));
        s.Append(tw.LocalRotate(t, Vec3{0, 0, 0}, 0.4f).SetEase(Ease::OutBack)).Join(tw.Fade(group, 1, 0.4f));
        break;
    case P::SlideFromLeft:
        moveIn(p - Vec3{500, 0, 0}, Ease::OutExpo);
        break;
    case P::SlideFromRight:
        moveIn(p + Vec3{500, 0, 0}, Ease::OutExpo);
        break;
    case P::FlipOpen:
        // Only the height starts at zero, so the panel unfolds from a flat line at full width, and
        // ScaleY is enough to open it.
        t.SetLocalScale(Vec3{1, 0, 1});
        s.Append(tw.ScaleY(t, 1, 0.4f).SetEase(Ease::OutBack)).Join(tw.Fade(group, 1, 0.4f));
        break;
    case P::DropBounce:
        t.SetLocalPosition(p + Vec3{0, 600, 0});
        s.Append(tw.LocalMove(t, p, 0.6f).SetEase(Ease::OutBounce)).Join(tw.Fade(group, 1, 0.4f));
        break;
    case P::ScaleRotatePop:
        t.SetLocalScale(Vec3{0.3f, 0.3f, 0.3f});
        t.SetLocalRotation(platform::EulerToQuat(Vec3{0, 0, -90}));
        // The turn ends after 0.3 s while scale and fade go on to 0.4 s, so completion comes at
        // 0.4 s.
        s.Append(tw.LocalRotate(t, Vec3{0, 0, 0}, 0.3f).SetEase(Ease::OutBack))
            .Join(tw.Scale(t, 1, 0.4f).SetEase(Ease::OutElastic))
            .Join(tw.Fade(group, 1, 0.4f));
        break;
    case P::SlideFromTop:
        moveIn(p + Vec3{0, 600, 0}, Ease::OutCubic);
        break;
    case P::SlideFromBottom:
        moveIn(p - Vec3{0, 600, 0}, Ease::OutCubic);
        break;
    // The drawers' offset of 600 is repeated in CloseDrawerPanel, so change both together or the
    // panel will leave by a different distance than it came in.
    case P::DrawerLeft:
        moveIn(p - Vec3{600, 0, 0}, Ease::OutCubic);
        break;
    case P::DrawerRight:
        moveIn(p + Vec3{600, 0, 0}, Ease::OutCubic);
        break;
    }
    // Waiting for completion keeps the children still until the panel has arrived.
    if (enablePanel_useChild) s.OnComplete([this] { AnimateChildrenWithStyle(buttonPanel.Get(), 0.08f); });
}

// Fades the panel out and then deactivates it. The two drawer styles also slide 600 back to their
// own side; with other styles q stays at the current position, and the move merely keeps the
// sequence at 0.4 s, beyond the 0.3 s fade.
void FullImageAnimator::CloseDrawerPanel() {
    GameObject* panel = buttonPanel.Get();
    platform::TweenManager* tweens = Tweens();
    if (!panel || !tweens) return;
    platform::Transform& t = panel->transform();
    Vec3 q = t.localPosition();
    if (panelOpenStyle == PanelOpenAnimationStyle::DrawerRight) q.x += 600;
    if (panelOpenStyle == PanelOpenAnimationStyle::DrawerLeft) q.x -= 600;
    platform::CanvasGroup& group = GroupOf(*panel);
    platform::Sequence s = tweens->NewSequence();
    s.Append(tweens->LocalMove(t, q, 0.4f).SetEase(Ease::InOutQuad)).Join(tweens->Fade(group, 0, 0.3f));
    // The callback holds a reference instead of a raw pointer because the panel may be destroyed
    // before the 0.4 s are over.
    platform::Ref<GameObject> closing = panel;
    s.OnComplete([closing] {
        if (GameObject* o = closing.Get()) o->SetActive(false);
    });
}

// Puts the active children in their starting poses at once, then plays their entrances one after
// another in a single sequence. Positions return to where they were on entry, but scales end at 1
// and rotations at zero, whatever the child had before.
void FullImageAnimator::AnimateChildrenWithStyle(GameObject* parent, float delayBetween) {
    platform::TweenManager* tweens = Tweens();
    if (!tweens) return;
    platform::TweenManager& tw = *tweens;
    // The kill comes before the test of parent, so a call with null still stops a running
    // entrance.
    if (childAnimationSequence.IsActive()) childAnimationSequence.Kill();
    platform::Sequence s = tw.NewSequence();
    s.SetLink(*this);
    childAnimationSequence = s;
    if (!parent) return;
    // Despite its name this is the time per child, and only for the styles that use d. With
    // ModernScaleFade, d = 1 and a pause of 0.08 s, the second child starts at 1.08 s and the
    // third at 2.16 s.
    const float d = totalChildAnimationTime;
    const auto& children = parent->children();
    for (std::size_t i = 0; i < children.size(); ++i) {
        GameObject* child = children[i];
        // Inactive children are skipped before the pause is added, so they leave no gap in the
        // timing.
        if (!child->activeSelf()) continue;
        platform::Transform& t = child->transform();
        const Vec3 rest = t.localPosition();
        using C = ChildButtonAnimationStyle;
        switch (childButtonStyle) {
        case C::ModernScaleFade:
            t.SetLocalScale(Vec3{0, 0, 0});
            s.Append(tw.Scale(t, 1, d).SetEase(Ease::OutBack));
            break;
        case C::BouncePop:
            t.SetLocalScale(Vec3{0.5f, 0.5f, 0.5f});
            // This style has fixed times, 0.5 s in total, and ignores totalChildAnimationTime;
            // ElasticPop, SlideFromSide and PopInOut do likewise with their own.
            s.Append(tw.Scale(t, 1.2f, 0.2f).SetEase(Ease::OutQuad))
                .Append(tw.Scale(t, 1, 0.3f).SetEase(Ease::OutBounce));
            break;
        case C::SlideUpFade:
            t.SetLocalPosition(rest - Vec3{0, 100, 0});
            // Only y is tweened, since the starting pose left x and z at rest.
            s.Append(tw.LocalMoveY(t, rest.y, d).SetEase(Ease::OutCubic));
            break;
        case C::SlideFromLeft:
            t.SetLocalPosition(rest - Vec3{200, 0, 0});
            s.Append(tw.LocalMoveX(t, rest.x, d).SetEase(Ease::OutExpo));
            break;
        case C::FlipIn:
            // At 90 degrees about Y a flat button is edge-on, so it seems to open out as it turns
            // to zero.
            t.SetLocalRotation(platform::EulerToQuat(Vec3{0, 90, 0}));
            s.Append(tw.LocalRotate(t, Vec3{0, 0, 0}, d).SetEase(Ease::OutBack));
            break;
        case C::ElasticPop:
            t.SetLocalScale(Vec3{0, 0, 0});
            s.Append(tw.Scale(t, 1.1f, 0.2f).SetEase(Ease::OutElastic))
                .Append(tw.Scale(t, 1, 0.2f).SetEase(Ease::OutBounce));
            break;
        case C::SlideFromSide:
            // The side is drawn separately for each child: a value above 0.5 starts it 300 to the
            // left, otherwise 300 to the right.
            t.SetLocalPosition(rest + Vec3{world().effectsRandom.value() > 0.5f ? -300.0f : 300.0f, 0, 0});
            s.Append(tw.LocalMove(t, rest, 0.4f).SetEase(Ease::OutCubic));
            break;
        case C::ScaleBounce:
            // The loop covers the whole parent, not just this child. A call for a further child
            // kills the loop before it, so one remains, held in bounceLoopSequence; the entrance
            // sequence itself gets only pauses.
            AnimateChildrenScaleBounceLoop(parent, 0.1f, 0.1f, 0.1f);
            break;
        case C::WaveIn:
            // The offset follows a sine of the child's index, in radians: 0 for index 0, about 24
            // for 1, 42 for 2 and 50 for 3, turning negative from 7. Inactive siblings still count
            // in the index.
            t.SetLocalPosition(rest + Vec3{0, 50 * std::sin(0.5f * static_cast<float>(i)), 0});
            s.Append(tw.LocalMoveY(t, rest.y, d).SetEase(Ease::OutBack));
            break;
        case C::StaggerFade: {
            // Alpha belongs to a canvas group, so a child without one is given it here.
            platform::CanvasGroup& group = GroupOf(*child);
            group.alpha = 0;
            s.Append(tw.Fade(group, 1, d).SetEase(Ease::InOutSine));
            break;
        }
        case C::ZoomRotate:
            t.SetLocalScale(Vec3{0, 0, 0});
            t.SetLocalRotation(platform::EulerToQuat(Vec3{0, 0, -90}));
            // Join runs the turn alongside the growth; with Append the child would stay turned
            // until it had reached full size.
            s.Append(tw.Scale(t, 1, d).SetEase(Ease::OutBack))
                .Join(tw.LocalRotate(t, Vec3{0, 0, 0}, d).SetEase(Ease::OutBack));
            break;
        case C::PopInOut:
            t.SetLocalScale(Vec3{0, 0, 0});
            s.Append(tw.Scale(t, 1.2f, 0.15f).SetEase(Ease::OutCubic))
                .Append(tw.Scale(t, 1, 0.2f).SetEase(Ease::OutBack));
            break;
        case C::SlideSpin:
            t.SetLocalPosition(rest - Vec3{150, 0, 0});
            t.SetLocalRotation(platform::EulerToQuat(Vec3{0, 0, 180}));
            s.Append(tw.LocalMoveX(t, rest.x, d).SetEase(Ease::OutCubic))
                .Join(tw.LocalRotate(t, Vec3{0, 0, 0}, d).SetEase(Ease::OutBack));
            break;
        }
        s.AppendInterval(delayBetween);
    }
}

// Plays one pass in which the active children swell and return in turn, then calls itself on
// completion. The child list is read again for each pass, so buttons activated meanwhile join the
// next one. With the arguments 0.1, 0.1, 0.1 a child takes 0.3 s, pause included.
void FullImageAnimator::AnimateChildrenScaleBounceLoop(GameObject* parent, float delayBetween, float scaleUpAmount,
                                                       float scaleTime) {
    platform::TweenManager* tweens = Tweens();
    if (!parent || !tweens) return;
    if (bounceLoopSequence.IsActive()) bounceLoopSequence.Kill();
    platform::Sequence s = tweens->NewSequence();
    s.SetLink(*this);
    bounceLoopSequence = s;
    for (GameObject* child : parent->children()) {
        if (!child->activeSelf()) continue;
        platform::Transform& t = child->transform();
        const Vec3 scale = t.localScale();
        // The amount is added, not multiplied: with 0.1, a scale of 1 goes to 1.1 and a scale of 2
        // to 2.1. Depth is left unchanged.
        s.Append(tweens->Scale(t, Vec3{scale.x + scaleUpAmount, scale.y + scaleUpAmount, scale.z}, scaleTime)
                     .SetEase(Ease::OutQuad))
            .Append(tweens->Scale(t, scale, scaleTime).SetEase(Ease::OutBack))
            .AppendInterval(delayBetween);
    }
    // If the parent is destroyed during a pass, Get gives null and the test at the top ends the
    // loop.
    platform::Ref<GameObject> again = parent;
    s.OnComplete([this, again, delayBetween, scaleUpAmount, scaleTime] {
        AnimateChildrenScaleBounceLoop(again.Get(), delayBetween, scaleUpAmount, scaleTime);
    });
}

// Shrinks the active children to nothing at once, then grows them to 1 in order, pausing after
// each. It does nothing unless enablePanelPopup is set, which ShowPanelButtons does.
void FullImageAnimator::AnimateChildrenSequentially(GameObject* parent, float delayBetween, float duration) {
    platform::TweenManager* tweens = Tweens();
    if (!enablePanelPopup || !parent || !tweens) return;
    platform::Sequence s = tweens->NewSequence();
    for (GameObject* child : parent->children()) {
        if (!child->activeSelf()) continue;
        platform::Transform& t = child->transform();
        t.SetLocalScale(Vec3{0, 0, 0});
        s.Append(tweens->Scale(t, 1, duration).SetEase(Ease::OutBack)).AppendInterval(delayBetween);
    }
}

void FullImageAnimator::OnDisable() {
    platform::TweenManager* tweens = Tweens();
    // The casts give the list a single pointer type, as three of the handles are sequences and the
    // last is a plain tween. They are killed before the manager is tested because this needs no
    // manager.
    for (platform::Tween* running :
         {static_cast<platform::Tween*>(&bounceLoopSequence), static_cast<platform::Tween*>(&childAnimationSequence),
          static_cast<platform::Tween*>(&panelSequence), &imageTween}) {
        running->Kill();
    }
    bounceLoopSequence = {};
    childAnimationSequence = {};
    panelSequence = {};
    if (!tweens) return;
    // Stops tweens that target the panel's direct children, including those no member here keeps a
    // handle to.
    if (GameObject* panel = buttonPanel.Get())
        for (GameObject* child : panel->children())
            tweens->Kill(*child);
    KillRectangleTweens();
}

namespace {

using platform::Json;
using platform::ValueResult;

// The panel argument of the child operations: an object path, absolute ("/Canvas/Menu") or
// below the animator's own object ("./Buttons").
GameObject* PanelArgument(const FullImageAnimator& a, const Json& j) {
    // "./Buttons" loses its first two characters and is looked up as "Buttons" below this object;
    // other strings go to the world's search unchanged. A value that isn't a string gives null,
    // which the caller reports as a missing object.
    if (!j.is_string()) return nullptr;
    const std::string path = j.get<std::string>();
    if (path.rfind("./", 0) == 0) return a.gameObject().FindChild(path.substr(2));
    return a.world().Find(path);
}

// [panel, n1, n2...]: the panel path and `count` numbers.
ValueResult ReadChildArguments(const FullImageAnimator& a, const Json& j, std::size_t count, GameObject*& panel,
                               float* numbers) {
    // Checking the size first makes the indexing below valid. An empty result means success; after
    // an error, panel and some of the numbers may already be written, so callers must not use
    // them.
    if (!j.is_array() || j.size() != count + 1)
        return platform::MakeError("expected [panel path, " + std::to_string(count) + " numbers]");
    panel = PanelArgument(a, j[0]);
    if (!panel) return platform::ValueError{"/0", "no such object"};
    for (std::size_t i = 0; i < count; ++i) {
        // The error path names the element's place in the argument array, where the panel is 0:
        // the second number, i = 1, is reported as "/2".
        if (!j[i + 1].is_number()) return platform::ValueError{"/" + std::to_string(i + 1), "expected a number"};
        numbers[i] = j[i + 1].get<float>();
    }
    return {};
}

} // namespace

void FullImageAnimator::Describe(platform::TypeRegistry& registry) {
    using F = FullImageAnimator;
    registry.Register<F>("FullImageAnimator")
        .Field("targetImage", &F::targetImage)
        .Field("sprites", &F::sprites)
        .Field("changeInterval", &F::changeInterval)
        .Field("animationType", &F::animationType, 0, static_cast<double>(LAST_SHARED_MOTION_STYLE))
        .Field("animationEase", &F::animationEase)
        .Field("enableSwitch", &F::enableSwitch)
        .Field("enablePanelPopup", &F::enablePanelPopup)
        .Field("enablePanel_useChild", &F::enablePanel_useChild)
        .Field("rectTransform", &F::rectTransform)
        .Field("canvasGroup", &F::canvasGroup)
        .Field("currentIndex", &F::currentIndex)
        .Field("timer", &F::timer)
        .Field("originalAnchoredPos", &F::originalAnchoredPos)
        .Field("buttonPanel", &F::buttonPanel)
        .Field("panelOpenStyle", &F::panelOpenStyle)
        .Field("useModernChildStyle", &F::useModernChildStyle)
        .Field("totalChildAnimationTime", &F::totalChildAnimationTime)
        .Field("childButtonStyle", &F::childButtonStyle)
        // The running sequences and tween read as true while they run.
        .Property<bool>(
            "bounceLoopSequence", [](const F& f) { return f.bounceLoopSequence.IsActive(); }, nullptr)
        .Property<bool>(
            "childAnimationSequence", [](const F& f) { return f.childAnimationSequence.IsActive(); }, nullptr)
        .Property<bool>(
            "panelSequence", [](const F& f) { return f.panelSequence.IsActive(); }, nullptr)
        .Property<bool>(
            "imageTween", [](const F& f) { return f.imageTween.IsActive(); }, nullptr)
        .Method("ShowPanelButtons", &F::ShowPanelButtons)
        .Method("CloseDrawerPanel", &F::CloseDrawerPanel)
        .Method("PlayAnimation", &F::PlayAnimation)
        // [panel, delayBetween]
        .MethodJson("AnimateChildrenWithStyle", 1,
                    [](F& f, const Json& j) -> ValueResult {
                        GameObject* panel = nullptr;
                        float n[1];
                        if (auto err = ReadChildArguments(f, j, 1, panel, n)) return err;
                        f.AnimateChildrenWithStyle(panel, n[0]);
                        return {};
                    })
        // [panel, delayBetween, scaleUpAmount, scaleTime]
        .MethodJson("AnimateChildrenScaleBounceLoop", 1,
                    [](F& f, const Json& j) -> ValueResult {
                        GameObject* panel = nullptr;
                        float n[3];
                        if (auto err = ReadChildArguments(f, j, 3, panel, n)) return err;
                        f.AnimateChildrenScaleBounceLoop(panel, n[0], n[1], n[2]);
                        return {};
                    })
        // [panel, delayBetween, duration]
        .MethodJson("AnimateChildrenSequentially", 1, [](F& f, const Json& j) -> ValueResult {
            GameObject* panel = nullptr;
            float n[2];
            if (auto err = ReadChildArguments(f, j, 2, panel, n)) return err;
            f.AnimateChildrenSequentially(panel, n[0], n[1]);
            return {};
        });
}

} // namespace game
