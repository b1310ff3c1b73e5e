/*
 * Checks that tweens cause no heap allocations once the manager has warmed up. Both tests read the
 * allocation counter, step a world for many frames and expect the same count afterwards. One test
 * starts and kills a menu's worth of tweens again and again, the other keeps a large fixed set
 * running. Whatever allocates by design, such as creating objects and vectors, has to come before
 * the first reading.
 */
#include "tests/support/counting_allocator.h"

#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/tween/tween_manager.h"
#include "platform/ui/canvas_group.h"

#include <gtest/gtest.h>

#include <vector>

namespace platform {
namespace {

// Starts what a menu starts when it opens: a panel sequence, fades, a shake and a delayed call.
void StartMenuTweens(TweenManager& tw, GameObject& panel, CanvasGroup& group, std::vector<float>& values) {
    Sequence s = tw.NewSequence();
    s.Append(tw.Scale(panel.transform(), 1.2f, 0.2f))
        .Append(tw.Scale(panel.transform(), 1, 0.3f).SetEase(Ease::OutBounce))
        .Join(tw.Fade(group, 1, 0.4f))
        .AppendInterval(0.1f)
        .AppendCallback([&values] { values[0] += 1; });
    // Slot 0 counts callbacks, so the floats begin at slot 1. The lambdas keep raw pointers into
    // the vector, which must not be resized while these tweens run.
    for (std::size_t i = 1; i < values.size(); ++i) {
        float* v = &values[i];
        tw.Float([v] { return *v; }, [v](float x) { *v = x; }, 1, 0.5f).SetLoops(2, LoopType::Yoyo);
    }
    tw.ShakeRotation(panel.transform(), ShakeSettings{0.4f, Vec3{0, 0, 10}, 15});
    tw.DelayedCall(
        0.3f, [&values] { values[0] += 1; }, true);
}

TEST(TweenAllocation, StartingAndRunningTweensAfterWarmUpAllocatesNothing) {
    World world;
    world.log.SetConsole(false);
    auto& tw = world.AddService<TweenManager>(world);
    GameObject& panel = world.CreateObject("Panel");
    auto& group = panel.AddComponent<CanvasGroup>();
    std::vector<float> values(40, 0.0f);

    // Warm-up: the pool grows to what two menus at once need.
    StartMenuTweens(tw, panel, group, values);
    // Two menus are needed because Kill(panel) below does not end the float tweens. They last 2 *
    // 0.5 s, so those of one round still run during the next.
    StartMenuTweens(tw, panel, group, values);
    for (int i = 0; i < 120; ++i)
        world.Step(1.0f / 60);
    // The 120 frames make 2 s, longer than the longest tween, so the measured rounds start with
    // nothing running.
    ASSERT_EQ(tw.ActiveCount(), 0u);

    const auto before = test_support::HeapAllocations();
    for (int round = 0; round < 5; ++round) {
        StartMenuTweens(tw, panel, group, values);
        // 30 frames make 0.5 s: the delayed call at 0.3 s has fired, but the sequence is still
        // running when Kill ends it.
        for (int i = 0; i < 30; ++i)
            world.Step(1.0f / 60);
        tw.Kill(panel);
    }
    EXPECT_EQ(test_support::HeapAllocations(), before);
    EXPECT_GT(values[0], 0);
}

TEST(TweenAllocation, SteadyFramesWithManyRunningTweensAllocateNothing) {
    World world;
    world.log.SetConsole(false);
    auto& tw = world.AddService<TweenManager>(world);
    std::vector<float> values(2000, 0.0f);
    for (std::size_t i = 0; i < values.size(); ++i) {
        float* v = &values[i];
        // Durations from 1.0 to 1.6 s keep the loop ends from all falling on the same frame.
        tw.Float([v] { return *v; }, [v](float x) { *v = x; }, 1, 1.0f + static_cast<float>(i % 7) * 0.1f)
            .SetEase(static_cast<Ease>(i % EnumTraits<Ease>::names.size()))
            .SetLoops(LOOP_ENDLESS, i % 2 ? LoopType::Yoyo : LoopType::Restart);
    }
    // The first step, in which the tweens start, is left out of the count. The 300 frames that
    // follow make 5 s, so even the slowest tween passes three loop ends while measured.
    world.Step(1.0f / 60);
    const auto before = test_support::HeapAllocations();
    for (int i = 0; i < 300; ++i)
        world.Step(1.0f / 60);
    EXPECT_EQ(test_support::HeapAllocations(), before);
    EXPECT_EQ(tw.ActiveCount(), values.size());
}

} // namespace
} // namespace platform
