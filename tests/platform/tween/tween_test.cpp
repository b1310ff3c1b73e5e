/*
 * Runs the tween manager inside a stepping world and checks values, callbacks and handles at
 * chosen moments. Most tests use the fixture's world and tweens, start tweens on local variables
 * or components, advance time with Run and then compare with hand-computed values. Linear easing
 * is used where a value is read midway, so that progress equals elapsed time over duration.
 * Lambdas capture test locals by reference, so those locals must outlive the last step that runs
 * the tween. Tests that need a fresh start for each case build their own World.
 */
#include "tests/platform/tween/tween_world.h"

#include "platform/core/transform.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace platform::test {
namespace {

using Tweens = TweenWorld;

TEST_F(Tweens, AFloatGoesFromItsStartValueToTheEndWithTheDefaultEase) {
    float value = 2;
    bool done = false;
    Tween t =
        tweens->Float([&] { return value; }, [&](float v) { value = v; }, 4, 1.0f).OnComplete([&] { done = true; });
    Run(0.5f);
    // The end value is absolute, not an offset: from 2 to 4 the distance is 2, which the eased
    // progress scales.
    EXPECT_NEAR(value, 2 + 2 * Evaluate(DEFAULT_EASE, 0.5f), 1e-4f);
    EXPECT_TRUE(t.IsActive());
    // Slightly more than the remaining half second, so that rounding in the summed frame times
    // cannot leave the tween just short of its end.
    Run(0.51f);
    EXPECT_FLOAT_EQ(value, 4);
    EXPECT_TRUE(done);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(tweens->ActiveCount(), 0u);
}

TEST_F(Tweens, ADelayWaitsBeforeTheStartValueIsRead) {
    float value = 0;
    tweens->Float([&] { return value; }, [&](float v) { value = v; }, 10, 1.0f).SetDelay(0.5f).SetEase(Ease::Linear);
    Run(0.3f);
    value = 5; // changed during the delay: the tween starts from here
    Run(0.7f);
    // After 1.0 s in all, 0.5 s went to the delay and 0.5 s to the tween, so it is half-way from 5
    // to 10, at 7.5. A start value read at creation would give 5 instead.
    EXPECT_NEAR(value, 5 + 5 * 0.5f, 1e-3f);
}

TEST_F(Tweens, ASequencePlacesAppendJoinInsertIntervalsAndNestedSequences) {
    float a = 0, b = 0, c = 0, d = 0, e = 0;
    std::vector<std::string> events;
    // Builds a linear 1-value tween on the given float. The reference is captured in both lambdas,
    // so it has to name a variable of the test and not a temporary.
    auto lin = [&](float& v, float end, float dur) {
        return tweens->Float([&v] { return v; }, [&v](float x) { v = x; }, end, dur).SetEase(Ease::Linear);
    };
    Sequence inner = tweens->NewSequence();
    inner.Append(lin(e, 1, 0.5f));
    Sequence s = tweens->NewSequence();
    s.Append(lin(a, 1, 1.0f))                                  // 0 .. 1
        .Join(lin(b, 1, 0.5f))                                 // 0 .. 0.5
        .AppendInterval(0.5f)                                  // 1 .. 1.5
        .AppendCallback([&] { events.push_back("callback"); }) // at 1.5
        .Append(lin(c, 1, 0.5f))                               // 1.5 .. 2
        .Insert(0.25f, lin(d, 1, 0.5f))                        // 0.25 .. 0.75
        .Append(inner);                                        // 2 .. 2.5
    s.OnComplete([&] { events.push_back("complete"); });
    // Join and Insert place their tweens inside the time already used, so only the appended parts
    // add up: 1 + 0.5 + 0.5 + 0.5.
    EXPECT_FLOAT_EQ(s.Duration(), 2.5f);

    Run(0.5f);
    // At 0.5 s, d has run from 0.25 s and is half-way through its own 0.5 s, while b has just
    // ended.
    EXPECT_NEAR(a, 0.5f, 1e-3f);
    EXPECT_NEAR(b, 1.0f, 1e-3f);
    EXPECT_NEAR(d, 0.5f, 1e-3f);
    Run(0.75f); // 1.25: inside the interval
    EXPECT_FLOAT_EQ(a, 1);
    EXPECT_FLOAT_EQ(d, 1);
    EXPECT_FLOAT_EQ(c, 0);
    EXPECT_TRUE(events.empty());
    Run(0.5f); // 1.75
    // The callback has no length of its own. It fires once as time passes 1.5 s, the same moment
    // at which c starts.
    EXPECT_EQ(events, std::vector<std::string>{"callback"});
    EXPECT_NEAR(c, 0.5f, 1e-3f);
    EXPECT_FLOAT_EQ(e, 0);
    Run(0.5f); // 2.25
    EXPECT_FLOAT_EQ(c, 1);
    EXPECT_NEAR(e, 0.5f, 1e-3f);
    Run(0.3f);
    EXPECT_FLOAT_EQ(e, 1);
    EXPECT_EQ(events, (std::vector<std::string>{"callback", "complete"}));
    EXPECT_FALSE(s.IsActive());
    // The nested sequence ends along with its parent, so its handle goes inactive too.
    EXPECT_FALSE(inner.IsActive());
}

TEST_F(Tweens, YoyoAndRestartLoopOverSeveralLoops) {
    struct Case {
        LoopType type;
        float at, expected;
    };
    // In a Yoyo the second loop runs backwards, so 1.25 s gives 1 - 0.25 = 0.75, and the third
    // runs forwards again, so 2.25 s gives 0.25. After three loops both types rest at 1: an odd
    // number of Yoyo loops ends on a forward one.
    const Case cases[] = {
        {LoopType::Yoyo, 0.5f, 0.5f},    {LoopType::Yoyo, 1.25f, 0.75f},    {LoopType::Yoyo, 2.25f, 0.25f},
        {LoopType::Yoyo, 3.5f, 1.0f},    {LoopType::Restart, 1.25f, 0.25f}, {LoopType::Restart, 2.75f, 0.75f},
        {LoopType::Restart, 3.5f, 1.0f},
    };
    for (const Case& k : cases) {
        // A world per case keeps the tweens and counters of one case out of the next.
        World w;
        auto& tw = w.AddService<TweenManager>(w);
        float v = 0;
        int steps = 0, completes = 0;
        tw.Float([&] { return v; }, [&](float x) { v = x; }, 1, 1.0f)
            .SetEase(Ease::Linear)
            .SetLoops(3, k.type)
            .OnStepComplete([&] { ++steps; })
            .OnComplete([&] { ++completes; });
        // Adding 0.5 before the cast rounds to the nearest frame count, where plain truncation
        // could lose a frame to division error.
        for (int i = 0; i < static_cast<int>(k.at / DT + 0.5f); ++i)
            w.Step(DT);
        EXPECT_NEAR(v, k.expected, 1e-3f) << (k.type == LoopType::Yoyo ? "Yoyo at " : "Restart at ") << k.at;
        // The last loop counts as a step as well, so a finished tween has 3 steps and 1
        // completion. At 2.25 s it has 2 steps and no completion.
        EXPECT_EQ(steps, static_cast<int>(std::min(k.at, 3.0f)));
        EXPECT_EQ(completes, k.at >= 3 ? 1 : 0);
    }
}

TEST_F(Tweens, ARestartingSequenceRewindsItsTweensEachLoop) {
    float v = 0;
    int loops = 0;
    Sequence s = tweens->NewSequence();
    // Both tweens drive the same variable: the first takes it from 0 to 1, and the second picks it
    // up at 1 and goes to 3.
    s.Append(tweens->Float([&] { return v; }, [&](float x) { v = x; }, 1, 0.5f).SetEase(Ease::Linear))
        .Append(tweens->Float([&] { return v; }, [&](float x) { v = x; }, 3, 0.5f).SetEase(Ease::Linear));
    s.SetLoops(LOOP_ENDLESS, LoopType::Restart).OnStepComplete([&] { ++loops; });
    Run(0.75f);
    // 0.25 s into the second tween, v is half-way from 1 to 3.
    EXPECT_NEAR(v, 2, 1e-3f);
    Run(0.5f); // 1.25: second loop, first tween half-way again from 0
    // The loop begins again from the first tween's original start value 0, not from the 3 that the
    // previous loop left behind.
    EXPECT_NEAR(v, 0.5f, 1e-3f);
    EXPECT_EQ(loops, 1);
    // At 3.25 s three loops are done and the fourth is 0.25 s in, which is the same place as at
    // 1.25 s.
    Run(2.0f); // 3.25
    EXPECT_NEAR(v, 0.5f, 1e-3f);
    EXPECT_EQ(loops, 3);
    EXPECT_TRUE(s.IsActive());
}

TEST_F(Tweens, AYoyoSequencePlaysBackwards) {
    float v = 0;
    Sequence s = tweens->NewSequence();
    s.Append(tweens->Float([&] { return v; }, [&](float x) { v = x; }, 1, 0.5f).SetEase(Ease::Linear))
        .Append(tweens->Float([&] { return v; }, [&](float x) { v = x; }, 3, 0.5f).SetEase(Ease::Linear));
    s.SetLoops(LOOP_ENDLESS, LoopType::Yoyo);
    Run(1.25f); // back through the second tween
    // 0.25 s into the way back, the sequence stands where it stood at 0.75 s, half-way between 1
    // and 3. At 1.75 s it mirrors 0.25 s, where the first tween is at 0.5.
    EXPECT_NEAR(v, 2, 1e-3f);
    Run(0.5f); // 1.75: back through the first
    EXPECT_NEAR(v, 0.5f, 1e-3f);
}

TEST_F(Tweens, ScaledTweensStandStillAtTimeScaleZeroWhileUnscaledOnesRun) {
    float scaled = 0, real = 0;
    bool called = false;
    tweens->Float([&] { return scaled; }, [&](float x) { scaled = x; }, 1, 1.0f).SetEase(Ease::Linear);
    tweens->Float([&] { return real; }, [&](float x) { real = x; }, 1, 1.0f).SetEase(Ease::Linear).SetUnscaledTime();
    // The last argument makes the call run on unscaled time. Only 0.25 s of scaled time passes
    // before the check below, so a scaled call would not have fired yet.
    tweens->DelayedCall(
        0.5f, [&] { called = true; }, true);
    Run(0.25f);
    world.SetTimeScale(0);
    Run(0.5f);
    // The scaled tween keeps the 0.25 it had when time stopped, while the unscaled one adds the
    // 0.5 s of the pause.
    EXPECT_NEAR(scaled, 0.25f, 1e-3f);
    EXPECT_NEAR(real, 0.75f, 1e-3f);
    EXPECT_TRUE(called);
    world.SetTimeScale(1);
    Run(0.25f);
    // The scaled tween goes on from where it stood, without catching up on the paused time.
    EXPECT_NEAR(scaled, 0.5f, 1e-3f);
}

TEST_F(Tweens, KillByTargetStopsItsTweensAndSequencesWhereTheyAre) {
    GameObject& a = world.CreateObject("A");
    GameObject& b = world.CreateObject("B");
    auto& group = a.AddComponent<CanvasGroup>();
    tweens->LocalMove(a.transform(), Vec3{10, 0, 0}, 1.0f).SetEase(Ease::Linear);
    tweens->Fade(group, 0, 1.0f).SetEase(Ease::Linear);
    Sequence s = tweens->NewSequence();
    // The sequence has no target set on it here. Kill finds it through the tween on a's transform
    // that it contains.
    s.Append(tweens->Scale(a.transform(), 2, 1.0f));
    tweens->LocalMove(b.transform(), Vec3{10, 0, 0}, 1.0f).SetEase(Ease::Linear);
    Run(0.5f);
    EXPECT_EQ(tweens->Kill(a), 2); // the move and the sequence; the fade targets the group
    EXPECT_FALSE(s.IsActive());
    Run(0.25f);
    // The killed move keeps its half-way value of 5, while b goes on to 0.75 of its way. The fade
    // on the group also runs on, from 1 down to 0.25.
    EXPECT_NEAR(a.transform().localPosition().x, 5, 1e-3f);
    EXPECT_NEAR(b.transform().localPosition().x, 7.5f, 1e-3f);
    EXPECT_NEAR(group.alpha, 0.25f, 1e-3f);

    bool completed = false;
    tweens->LocalMove(b.transform(), Vec3{0, 4, 0}, 1.0f).OnComplete([&] { completed = true; });
    // With true, Kill first brings the tweens to their end values and runs their completion
    // callbacks. It counts two for b, the first move and the new one. Both write the whole
    // position, so a y of 4 means that the newer end value is written last.
    EXPECT_EQ(tweens->Kill(b, true), 2);
    EXPECT_FLOAT_EQ(b.transform().localPosition().y, 4);
    EXPECT_TRUE(completed);
    EXPECT_EQ(tweens->ActiveCount(), 1u); // the fade
}

TEST_F(Tweens, ATweenWhoseTargetOrOwnerIsDestroyedEndsWithoutTouchingIt) {
    GameObject& panel = world.CreateObject("Panel");
    auto& group = panel.AddComponent<CanvasGroup>();
    auto& rect = panel.AddComponent<RectTransform>();
    GameObject& owner = world.CreateObject("Owner");
    auto& ownerComponent = owner.AddComponent<CanvasGroup>();
    int calls = 0;
    Tween fade = tweens->Fade(group, 0, 1.0f);
    Tween move = tweens->AnchorPos(rect, Vec2{5, 5}, 1.0f).OnUpdate([&] { ++calls; });
    Sequence s = tweens->NewSequence();
    s.Append(tweens->Scale(panel.transform(), 2, 1.0f));
    // A delayed call has no target of its own. SetLink ties its life to a component, so destroying
    // the owner must cancel it before its 0.5 s are up.
    Tween linked = tweens->DelayedCall(0.5f, [&] { ++calls; }).SetLink(ownerComponent);
    Run(0.1f);
    world.Destroy(panel);
    world.Destroy(owner);
    world.Step(DT); // carried out at the end of this frame
    // Read only after the frame that carries out the destruction, since the move's update callback
    // may still run up to then.
    const int callsBefore = calls;
    Run(1.0f); // sanitizers catch any write to the freed components
    EXPECT_FALSE(fade.IsActive());
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(s.IsActive());
    EXPECT_FALSE(linked.IsActive());
    // The move's updates and the linked call both add to the same counter, so an unchanged value
    // shows that neither ran after the destruction.
    EXPECT_EQ(calls, callsBefore);
    EXPECT_EQ(tweens->ActiveCount(), 0u);
}

TEST_F(Tweens, CallbacksMayKillAndStartTweensTheirOwnSequenceIncluded) {
    float v = 0, w = 0;
    Sequence s = tweens->NewSequence();
    // Declared empty before the lambda that assigns it, so that the handle started inside the
    // callback can be checked from outside.
    Tween second;
    // The child's update kills its own sequence on the first step past 0.2 s.
    s.Append(tweens->Float([&] { return v; }, [&](float x) { v = x; }, 1, 1.0f).SetEase(Ease::Linear).OnUpdate([&] {
        // This runs in the middle of the sequence's own update. The IsActive check keeps the block
        // from running again once the sequence is killed.
        if (v > 0.2f && s.IsActive()) {
            s.Kill();
            second = tweens->Float([&] { return w; }, [&](float x) { w = x; }, 1, 0.5f);
            // Killing by a target that has no tweens is also tried from inside the update, on an
            // object created at that moment.
            tweens->Kill(world.CreateObject("Nothing"));
        }
    }));
    Tween selfKiller = tweens->DelayedCall(0.1f, [] {});
    // The completion callback kills its own tween, so the manager has to cope with a kill of
    // something that is just ending.
    selfKiller.OnComplete([&] { selfKiller.Kill(); });
    Run(0.3f);
    EXPECT_FALSE(s.IsActive());
    // The kill comes on the first step past 0.2, so v stops between 0.2 and about 0.22. The same
    // check further down shows that nothing writes it afterwards.
    EXPECT_NEAR(v, 0.21f, 0.011f);
    EXPECT_TRUE(second.IsActive());
    // The second tween started at about 0.21 s and lasts 0.5 s, so it is done well before 0.9 s.
    Run(0.6f);
    EXPECT_FLOAT_EQ(w, 1);
    EXPECT_NEAR(v, 0.21f, 0.011f);
    EXPECT_EQ(tweens->ActiveCount(), 0u);
}

TEST_F(Tweens, ZeroDurationsJumpAndNonFiniteOnesAreRefusedWithOneWarning) {
    float v = 0, u = 0;
    tweens->Float([&] { return v; }, [&](float x) { v = x; }, 3, 0);
    // A negative duration acts like zero: the value jumps to its end on the next step. Endless
    // looping must not keep such a tween alive, as the active count of 0 below confirms.
    tweens->Float([&] { return u; }, [&](float x) { u = x; }, -2, -1).SetLoops(LOOP_ENDLESS);
    world.Step(DT);
    EXPECT_FLOAT_EQ(v, 3);
    EXPECT_FLOAT_EQ(u, -2);
    EXPECT_EQ(tweens->ActiveCount(), 0u);

    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    // Clears what was logged before, so that the count below covers just the three refused calls,
    // one warning for each.
    world.log.ClearCapture();
    Tween a = tweens->Float([&] { return v; }, [&](float x) { v = x; }, 1, nan);
    // Here the duration is fine and the end value is infinite, which is refused as well.
    Tween b = tweens->Float([&] { return v; }, [&](float x) { v = x; }, inf, 1);
    GameObject& o = world.CreateObject("O");
    Tween c = tweens->ShakePosition(o.transform(), ShakeSettings{nan, Vec3{1, 1, 1}});
    EXPECT_FALSE(a.IsActive() || b.IsActive() || c.IsActive());
    a.SetEase(Ease::InBack).OnComplete([] {}).Kill(); // calls on a refused handle do nothing
    EXPECT_EQ(world.log.Captured().size(), 3u);
    for (const auto& line : world.log.Captured())
        EXPECT_EQ(line.level, LogLevel::Warning);
    Run(1.0f);
    // v still holds the 3 from the zero-length tween, so neither refused float tween ever wrote to
    // it.
    EXPECT_FLOAT_EQ(v, 3);
}

TEST_F(Tweens, RotationsTurnTheShortWayUnlessAllowedBeyond360) {
    GameObject& a = world.CreateObject("A");
    GameObject& b = world.CreateObject("B");
    a.transform().SetLocalEulerAngles(Vec3{0, 0, 20});
    // From 20 to -20 degrees the short way covers 40 degrees and passes 0 half-way. The long way
    // would cover 320 and pass 180.
    tweens->LocalRotate(a.transform(), Vec3{0, 0, -20}, 1.0f).SetEase(Ease::Linear);
    tweens->LocalRotate(b.transform(), Vec3{0, 720, 0}, 1.0f, RotateMode::Beyond360).SetEase(Ease::Linear);
    Run(0.5f);
    EXPECT_NEAR(QuatAngle(a.transform().localRotation(), Quat{1, 0, 0, 0}), 0, 0.05f); // through 0, not 180
    EXPECT_NEAR(QuatAngle(b.transform().localRotation(), Quat{1, 0, 0, 0}), 0, 0.05f); // a full turn
    Run(0.13f);
    // 0.63 of 720 degrees is about 454, or 94 past a full turn, hence the 5 degree tolerance
    // around 90. This check is needed because at half time a full turn looks the same as no turn
    // at all.
    EXPECT_NEAR(QuatAngle(b.transform().localRotation(), EulerToQuat(Vec3{0, 90, 0})), 0, 5.0f);
}

// The offsets of a position shake, frame by frame.
std::vector<Vec3> ShakeTrack(std::uint64_t seed, bool fadeOut) {
    World w;
    // Seeded before the shake starts, so that its random directions depend on the seed alone.
    w.effectsRandom.Seed(seed);
    auto& tw = w.AddService<TweenManager>(w);
    GameObject& o = w.CreateObject("O");
    o.transform().SetLocalPosition(Vec3{1, 2, 3});
    ShakeSettings shake;
    shake.duration = 1;
    shake.strength = Vec3{5, 5, 5};
    shake.vibrato = 10;
    shake.fadeOut = fadeOut;
    tw.ShakePosition(o.transform(), shake);
    std::vector<Vec3> track;
    // 110 frames of 0.01 s run 0.1 s past the shake's end, so the last entries show the object at
    // rest.
    for (int i = 0; i < 110; ++i) {
        w.Step(0.01f);
        // Taking off the start position leaves the pure offset, which makes rest exactly zero.
        track.push_back(o.transform().localPosition() - Vec3{1, 2, 3});
    }
    return track;
}

TEST(TweenShake, IsDeterministicFromTheWorldSeedAndFadesOutToRest) {
    const auto first = ShakeTrack(7, true), again = ShakeTrack(7, true), other = ShakeTrack(8, true);
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);
    float early = 0, late = 0;
    for (int i = 0; i < 100; ++i) {
        const float len = glm::length(first[static_cast<std::size_t>(i)]);
        // Each axis moves by at most 5, so the offset is never longer than the cube's diagonal, 5
        // * sqrt(3), about 8.66.
        EXPECT_LE(len, 5 * std::sqrt(3.0f) + 1e-3f);
        // The first 30 and the last 30 frames of the shake are compared by their largest offset,
        // since single frames may pass close to zero at any strength.
        if (i < 30) early = std::max(early, len);
        if (i >= 70) late = std::max(late, len);
    }
    EXPECT_GT(early, 2.0f);
    EXPECT_LT(late, early * 0.5f);
    EXPECT_EQ(first.back(), Vec3(0, 0, 0)); // back at rest exactly
    // Without fade-out the late turns keep their strength.
    const auto steady = ShakeTrack(7, false);
    float steadyLate = 0;
    for (int i = 70; i < 100; ++i)
        steadyLate = std::max(steadyLate, glm::length(steady[static_cast<std::size_t>(i)]));
    // The same seed is used with and without the fade, so the difference in the late frames comes
    // from the fade setting.
    EXPECT_GT(steadyLate, late * 1.5f);
    EXPECT_EQ(steady.back(), Vec3(0, 0, 0));
}

} // namespace
} // namespace platform::test
